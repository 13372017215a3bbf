/*
 * Fixes the exact keys and JSON text of the pointer event records, which are built directly,
 * without a dispatcher. A key is joined from the fields of a record and then kept in it, and
 * serializing writes that key next to the fields. Reading back gives an optional record: empty for
 * text that holds none, while malformed text throws. Comparing the text before and after a round
 * trip reveals a field that was lost on the way.
 */
#include "ui/input/IInputOperationEventBase.h"
#include "ui/input/InputUILongPressEvent.h"
#include "ui/input/InputUIOnBeginDragEvent.h"
#include "ui/input/InputUIOnClickEvent.h"
#include "ui/input/InputUIOnDragEvent.h"
#include "ui/input/InputUIOnEndDragEvent.h"
#include "ui/input/InputUIOnMouseEvent.h"
#include "ui/input/InputUIOnScrollEvent.h"
#include "tests/support/ThrownMessage.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

using namespace Quillborne::Framework;
using namespace Quillborne::Framework::UI;

namespace {

// Adds nothing, so that the key inherited from the base can be checked.
class TouchEvent : public IInputOperationEventBase {};

}  // namespace

TEST(InputEventKeys, JoinWidgetChildParameterAndKindWithANullParameterWrittenAsNothing)
{
    struct Case {
        std::string key;
        std::string expected;
    };
    const std::string K = "Shop@2";
    const Case cases[] = {
        {InputUIOnClickEvent::GetEventKey(K, "Btn_Item", "3"), "Shop@2.Btn_Item.3.Click"},
        {InputUIOnClickEvent::GetEventKey(K, "Btn_Item"), "Shop@2.Btn_Item..Click"},
        {InputUIOnClickEvent::GetEventKey(K, "Btn_Item", ""), "Shop@2.Btn_Item..Click"},
        {InputUIOnScrollEvent::GetEventKey(K, "List"), "Shop@2.List..Scroll"},
        {InputUIOnBeginDragEvent::GetEventKey(K, "Pad", "a"), "Shop@2.Pad.a.BeginDrag"},
        {InputUIOnDragEvent::GetEventKey(K, "Pad"), "Shop@2.Pad..Drag"},
        {InputUIOnEndDragEvent::GetEventKey(K, "Pad"), "Shop@2.Pad..EndDrag"},
        {InputUIOnMouseEvent::GetEventKey("Cube", "Cube", true), "Cube.Cube..PressDown"},
        {InputUIOnMouseEvent::GetEventKey("Cube", "Cube", false), "Cube.Cube..PressUp"},
        {InputUILongPressEvent::GetEventKey(K, "Btn_Hold", "x"), "Shop@2.Btn_Hold.x.LongPress"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.key, c.expected);
}

TEST(InputEventKeys, ARecordIsDeliveredUnderTheKeyOfItsFieldsWorkedOutOnceUntilReset)
{
    InputUIOnClickEvent click("Shop@2", "Btn_Item", "3");
    EXPECT_EQ(click.EventKey(), "Shop@2.Btn_Item.3.Click");
    click.m_compName = "Btn_Other";
    EXPECT_EQ(click.EventKey(), "Shop@2.Btn_Item.3.Click") << "kept";
    // Drops the stored key but leaves the fields, so the next call builds it from "Btn_Other".
    // Code that changes the fields of a used record has to reset it first, or it goes out under
    // the old key.
    click.Reset();
    EXPECT_EQ(click.EventKey(), "Shop@2.Btn_Other.3.Click");

    InputUIOnMouseEvent down(true);
    down.m_name = down.m_compName = "Cube";
    EXPECT_EQ(down.m_type, InputUIEventType::PressDown);
    EXPECT_EQ(down.EventKey(), "Cube.Cube..PressDown");
    EXPECT_EQ(InputUIOnMouseEvent().m_type, InputUIEventType::PressUp);

    // Every kind of press of a long-press child comes under the one long-press key.
    for (InputUIEventType type : {InputUIEventType::PressDown, InputUIEventType::PressUp, InputUIEventType::Click, InputUIEventType::LongPress}) {
        // A new record for each kind is essential: a reused one would keep its first key, and the
        // comparison would pass whatever the kind.
        InputUILongPressEvent press;
        press.m_name = "Shop@2";
        press.m_compName = "Btn_Hold";
        press.m_type = type;
        EXPECT_EQ(press.EventKey(), "Shop@2.Btn_Hold..LongPress") << ToString(type);
    }

    TouchEvent touch;
    EXPECT_EQ(touch.EventKey(), "TouchEvent") << "a record that keeps the base key is keyed by its class name";
}

TEST(InputEventJson, ARecordReadsBackFromItsTextWithItsParameterNullOrNot)
{
    // These numbers have exact binary forms, so both the text and the values read back can be
    // compared without a tolerance.
    InputUIOnDragEvent drag("Shop@2", "Pad", Engine::Vector2{1.5f, -2});
    drag.m_delta = {0.25f, 4};
    const std::string text = drag.Serialize();
    // The key is written twice, as EventKey and as m_eventKey, and whole floats keep a ".0".
    EXPECT_EQ(text, "{\"EventKey\":\"Shop@2.Pad..Drag\",\"m_t\":0.0,\"m_eventKey\":\"Shop@2.Pad..Drag\",\"m_name\":\"Shop@2\",\"m_compName\":\"Pad\","
                    "\"m_type\":6,\"m_pram\":null,\"m_dragPosition\":{\"x\":1.5,\"y\":-2.0},\"m_delta\":{\"x\":0.25,\"y\":4.0}}");
    const std::optional<InputUIOnDragEvent> back = IInputEventBase::Analysis<InputUIOnDragEvent>(text);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->m_name, "Shop@2");
    EXPECT_EQ(back->m_compName, "Pad");
    EXPECT_EQ(back->m_type, InputUIEventType::Drag);
    EXPECT_FALSE(back->m_pram);
    EXPECT_EQ(back->m_dragPosition, (Engine::Vector2{1.5f, -2}));
    EXPECT_EQ(back->m_delta, (Engine::Vector2{0.25f, 4}));
    EXPECT_EQ(back->Serialize(), text);

    // Null and empty share one key, but the JSON has to keep them apart, so the parameter must
    // come back present and empty.
    const InputUIOnClickEvent click("W@1", "Btn", "");
    const auto clickBack = IInputEventBase::Analysis<InputUIOnClickEvent>(click.Serialize());
    ASSERT_TRUE(clickBack && clickBack->m_pram);
    EXPECT_EQ(*clickBack->m_pram, "") << "an empty parameter stays empty, not null";

    // The flag and the kind derived from it must both survive the reading, since a default record
    // would be a PressUp.
    const InputUIOnMouseEvent down(true);
    const auto downBack = IInputEventBase::Analysis<InputUIOnMouseEvent>(down.Serialize());
    ASSERT_TRUE(downBack);
    EXPECT_TRUE(downBack->m_isDown);
    EXPECT_EQ(downBack->m_type, InputUIEventType::PressDown);
}

// Each class writes its own kind and the fields it adds, and reads back to the same text.
template <typename T>
std::string RoundTrip(const T& record)
{
    const std::string text = record.Serialize();
    const std::optional<T> back = IInputEventBase::Analysis<T>(text);
    // A failed read returns a message holding the source text, so the caller's comparison fails
    // readably instead of dereferencing an empty optional.
    return back ? back->Serialize() : "(no record from " + text + ")";
}

TEST(InputEventJson, EveryPointerEventClassWritesItsKindAndItsOwnFields)
{
    // Ends in the middle of the key's string; each expected text goes on with its kind, such as
    // BeginDrag, and the closing quote.
    const std::string head = R"({"EventKey":"W@1.Pad..)";
    InputUIOnBeginDragEvent begin("W@1", "Pad");
    // One drag record sets only the position and the other only the delta, so writing the two
    // fields the wrong way round would show.
    begin.m_dragPosition = {3, 4};
    InputUIOnEndDragEvent end("W@1", "Pad");
    end.m_delta = {-1, 0.5f};
    struct Case {
        std::string text;
        std::string roundTrip;
        std::string expected;
    };
    for (const Case& c : {
             Case{begin.Serialize(), RoundTrip(begin),
                  head + R"(BeginDrag","m_t":0.0,"m_eventKey":"W@1.Pad..BeginDrag","m_name":"W@1","m_compName":"Pad","m_type":5,"m_pram":null,)"
                         R"("m_dragPosition":{"x":3.0,"y":4.0},"m_delta":{"x":0.0,"y":0.0}})"},
             Case{end.Serialize(), RoundTrip(end),
                  head + R"(EndDrag","m_t":0.0,"m_eventKey":"W@1.Pad..EndDrag","m_name":"W@1","m_compName":"Pad","m_type":7,"m_pram":null,)"
                         R"("m_dragPosition":{"x":0.0,"y":0.0},"m_delta":{"x":-1.0,"y":0.5}})"},
             Case{InputUIOnScrollEvent("W@1", "Pad", {7, 8}).Serialize(), RoundTrip(InputUIOnScrollEvent("W@1", "Pad", {7, 8})),
                  head + R"(Scroll","m_t":0.0,"m_eventKey":"W@1.Pad..Scroll","m_name":"W@1","m_compName":"Pad","m_type":1,"m_pram":null,)"
                         R"("m_pos":{"x":7.0,"y":8.0}})"},
             Case{InputUIOnClickEvent("W@1", "Pad", std::nullopt).Serialize(), RoundTrip(InputUIOnClickEvent("W@1", "Pad", std::nullopt)),
                  head + R"(Click","m_t":0.0,"m_eventKey":"W@1.Pad..Click","m_name":"W@1","m_compName":"Pad","m_type":0,"m_pram":null})"},
         }) {
        // The first check fixes the written text, the second that reading and writing again
        // changes nothing. A round trip alone would miss a field that is wrong in the same way
        // both times.
        EXPECT_EQ(c.text, c.expected);
        EXPECT_EQ(c.roundTrip, c.expected);
    }
}

TEST(InputEventJson, TextThatIsNoRecordIsRefusedWithAnErrorAndEmptyTextGivesNone)
{
    // Empty text and a JSON null mean that there is no record, which is an empty result and not an
    // error.
    EXPECT_FALSE(IInputEventBase::Analysis<InputUIOnClickEvent>(""));
    EXPECT_FALSE(IInputEventBase::Analysis<InputUIOnClickEvent>("null"));
    // The three failures are text that breaks off, a string where the kind is a number, and an
    // array where the vector is an object. The drag event is used because it has the position
    // field that the last one needs.
    for (const char* bad : {"{\"m_name\":", "{\"m_type\":\"Click\"}", "{\"m_dragPosition\":[1,2]}"})
        EXPECT_NE(Quillborne::Testing::ThrownMessage([&] { (void)IInputEventBase::Analysis<InputUIOnDragEvent>(bad); }), "(nothing thrown)")
            << bad;
}
