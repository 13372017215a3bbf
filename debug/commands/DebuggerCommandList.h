// The host's command operations in declaration order, each with its marks (or none), its
// arity and its parameter type names. The registry expands this list; nothing else makes an
// operation callable by name, so adding a command means adding it here and to Debugger.h.
//
//     X(operation, button mark, select mark, code mark, arity, (parameter type names...))
#pragma once

#define QUILL_DEBUGGER_COMMANDS(X)                                                                                  \
    X(ShowUID, QUILL_BUTTON_MARK("UID", -1), QUILL_SELECT_MARK("UID SHOW", -1),                                     \
      QUILL_CODE_MARK("UID SHOW", "显示UID", 2), 0, ())                                                             \
    X(AddMoney, QUILL_BUTTON_MARK("+100钱", -1), QUILL_SELECT_MARK("Add 100 Money", -1),                            \
      QUILL_CODE_MARK("Add 100 Money", "增加钱", 2), 0, ())                                                         \
    X(AddCardNum, QUILL_BUTTON_MARK("+100卡", -1), QUILL_SELECT_MARK("Add 100 Card", -1),                           \
      QUILL_CODE_MARK("Add 100 Card", "增加办卡数", 2), 0, ())                                                      \
    X(AddDiamond, QUILL_BUTTON_MARK("+100钻", -1), QUILL_SELECT_MARK("Add 100 Diamond", -1),                        \
      QUILL_CODE_MARK("Add 100 Diamond", "增加钻石", 2), 0, ())                                                     \
    X(AddMoneyCustom, QUILL_NO_MARK, QUILL_NO_MARK, QUILL_CODE_MARK("AddMoney Custom", "增加自定义的钱", -1), 1,    \
      ("Int32"))                                                                                                    \
    X(AddCardNumCustom, QUILL_NO_MARK, QUILL_NO_MARK, QUILL_CODE_MARK("AddCardNum Custom", "增加自定义的办卡数", -1), \
      1, ("Int32"))                                                                                                 \
    X(AddDiamondCustom, QUILL_NO_MARK, QUILL_NO_MARK, QUILL_CODE_MARK("AddDiamond Custom", "增加自定义的钻石", -1), \
      1, ("Int32"))
