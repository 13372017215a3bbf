// A chapter's unlock window should show. Pooled: made by Create, handed to the event manager by
// Fire, back in the pool after delivery.
#pragma once

#include "kernel/event/EventArgs.h"

namespace Quillborne::App {

class ShowUnlockChapterWindowEventArgs final : public Framework::AppEventArgsOf<ShowUnlockChapterWindowEventArgs> {
public:
    ShowUnlockChapterWindowEventArgs() = default;

    static ShowUnlockChapterWindowEventArgs* Create(int chapterIndex)
    {
        auto* e = AcquireFromPool();
        e->ChapterIndex = chapterIndex;
        return e;
    }

    void Clear() override { ChapterIndex = 0; }

    int ChapterIndex = 0;
};

}  // namespace Quillborne::App
