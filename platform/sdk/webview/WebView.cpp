/*
 * Stands in for a native web view by keeping two things in step: a state with the current
 * settings, and a list of text lines naming the calls made. Methods that change a setting take the
 * mutex, update the state and record the call in one go, so a reader sees both or neither.
 * Handlers are kept with tokens for removal, and the Fire methods run them from a copy, outside
 * the mutex. Destroy marks the view once and then leaves its removal to the current World.
 */
#include "platform/sdk/webview/WebView.h"

#include "platform/engine/World.h"

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace Engine {

namespace {

// Counts the views that exist now, raised by the constructor and lowered by the destructor; atomic
// because it belongs to no view's mutex.
std::atomic<int> s_live{0};

const char* Flag(bool value) { return value ? "true" : "false"; }

const char* EdgeName(WebView::Edge edge)
{
    switch (edge) {
    case WebView::Edge::None: return "None";
    case WebView::Edge::Top: return "Top";
    case WebView::Edge::Left: return "Left";
    case WebView::Edge::Bottom: return "Bottom";
    case WebView::Edge::Right: return "Right";
    }
    return "?";
}

// Whole numbers as integers ("225", "1080"); others in the fewest digits that read back as
// the same float ("0.4", "0.25").
std::string Number(float value)
{
    char text[48];
    // The limit keeps huge values out of the plain integer form: 1000000000 goes on to the loop
    // and becomes "1e+09".
    if (value == std::trunc(value) && std::fabs(value) < 1e9f) {
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(value));
        return text;
    }
    // Tries one digit more each time until the text reads back as the same float. For 0.25 one
    // digit gives "0.2", which differs, and two give "0.25". Nine digits are enough for any finite
    // float; NaN never compares equal, so it simply runs the loop to its end.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(text, nullptr) == value) break;
    }
    return text;
}

// Builds the argument text shared by Show and Hide: true, Bottom and 0.4 give "fade,Bottom,0.4".
std::string Fade(bool fade, WebView::Edge edge, float duration)
{
    return std::string(fade ? "fade" : "nofade") + "," + EdgeName(edge) + "," + Number(duration);
}

}  // namespace

WebView::WebView() { ++s_live; }

WebView::~WebView() { --s_live; }

int WebView::LiveCount() { return s_live.load(); }

// Takes no lock itself, so the caller must already hold m_mutex; locking here would lock it twice.
void WebView::Record(std::string call) { m_calls.push_back(std::move(call)); }

void WebView::SetFrame(float x, float y, float width, float height)
{
    std::lock_guard lock(m_mutex);
    m_state.frame = Rect{x, y, width, height};
    Record("SetFrame(" + Number(x) + "," + Number(y) + "," + Number(width) + "," + Number(height) + ")");
}

void WebView::Load(std::string url)
{
    std::lock_guard lock(m_mutex);
    // Recorded before the move below, which leaves the url's contents unspecified.
    Record("Load(" + url + ")");
    m_state.url = std::move(url);
    // Counts every call, so loading the same url again still shows in the state.
    ++m_state.loads;
}

std::string WebView::Url() const
{
    std::lock_guard lock(m_mutex);
    return m_state.url;
}

void WebView::SetSpinnerText(std::string text)
{
    std::lock_guard lock(m_mutex);
    Record("SetSpinnerText(" + text + ")");
    m_state.spinnerText = std::move(text);
}

void WebView::SetBouncesEnabled(bool enabled)
{
    std::lock_guard lock(m_mutex);
    m_state.bounces = enabled;
    Record(std::string("SetBouncesEnabled(") + Flag(enabled) + ")");
}

void WebView::SetZoomEnabled(bool enabled)
{
    std::lock_guard lock(m_mutex);
    m_state.zoom = enabled;
    Record(std::string("SetZoomEnabled(") + Flag(enabled) + ")");
}

void WebView::SetShowVerticalScrollBar(bool show)
{
    std::lock_guard lock(m_mutex);
    m_state.verticalScrollBar = show;
    Record(std::string("SetShowVerticalScrollBar(") + Flag(show) + ")");
}

void WebView::SetShowHorizontalScrollBar(bool show)
{
    std::lock_guard lock(m_mutex);
    m_state.horizontalScrollBar = show;
    Record(std::string("SetShowHorizontalScrollBar(") + Flag(show) + ")");
}

void WebView::Show(bool fade, Edge edge, float duration)
{
    std::lock_guard lock(m_mutex);
    m_state.visibility = Visibility::Shown;
    Record("Show(" + Fade(fade, edge, duration) + ")");
}

void WebView::Hide(bool fade, Edge edge, float duration)
{
    std::lock_guard lock(m_mutex);
    // Hiding changes only the visibility; the url, the settings and the handlers stay for a later
    // Show.
    m_state.visibility = Visibility::Hidden;
    Record("Hide(" + Fade(fade, edge, duration) + ")");
}

void WebView::CleanCache()
{
    std::lock_guard lock(m_mutex);
    m_state.cacheCleaned = true;
    Record("CleanCache()");
}

void WebView::Destroy()
{
    {
        std::lock_guard lock(m_mutex);
        // A repeated call stops here, so the view is recorded and handed to the world only once.
        if (m_state.destroyRequested) return;
        m_state.destroyRequested = true;
        Record("Destroy()");
    }
    // Runs after the lock is released, so that nothing the world does with the view can meet a
    // mutex still held here. With no current world, only the request is kept.
    if (World* world = World::Current()) world->Destroy(this);
}

WebView::Token WebView::OnShouldClose(CloseRequestHandler handler)
{
    // An empty handler is refused with 0, since calling an empty std::function later would throw.
    if (!handler) return 0;
    std::lock_guard lock(m_mutex);
    // Both kinds of handler draw tokens from the same counter, so a message token finds nothing in
    // the close list and the other way round.
    m_closeHandlers.emplace_back(++m_lastToken, std::move(handler));
    return m_lastToken;
}

bool WebView::RemoveShouldClose(Token token)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_closeHandlers.begin(); it != m_closeHandlers.end(); ++it) {
        if (it->first != token) continue;
        // Erasing makes the iterator invalid, so the loop has to end here; tokens are unique, so
        // there is no second match to look for.
        m_closeHandlers.erase(it);
        return true;
    }
    return false;
}

WebView::Token WebView::OnMessageReceived(MessageHandler handler)
{
    if (!handler) return 0;
    std::lock_guard lock(m_mutex);
    m_messageHandlers.emplace_back(++m_lastToken, std::move(handler));
    return m_lastToken;
}

bool WebView::RemoveMessageReceived(Token token)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_messageHandlers.begin(); it != m_messageHandlers.end(); ++it) {
        if (it->first != token) continue;
        m_messageHandlers.erase(it);
        return true;
    }
    return false;
}

void WebView::RemoveAllMessageReceived()
{
    std::lock_guard lock(m_mutex);
    m_messageHandlers.clear();
    // Recorded even when the list was already empty, while adding or removing a single handler
    // leaves no line. Close handlers are not touched.
    Record("RemoveAllMessageReceived()");
}

std::size_t WebView::MessageReceivedCount() const
{
    std::lock_guard lock(m_mutex);
    return m_messageHandlers.size();
}

std::vector<std::string> WebView::Calls() const
{
    std::lock_guard lock(m_mutex);
    return m_calls;
}

WebView::State WebView::CurrentState() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

void WebView::FireMessage(const std::string& raw)
{
    // Handlers run outside the lock, over the list as it was: one may unsubscribe or call the view.
    std::vector<std::pair<Token, MessageHandler>> handlers;
    {
        std::lock_guard lock(m_mutex);
        handlers = m_messageHandlers;
    }
    // Runs in the order of subscription. A handler removed by an earlier one during this round is
    // still called, because the copy holds it.
    for (const auto& [token, handler] : handlers) handler(*this, raw);
}

// Asks the close handlers in order of subscription and stops at the first that returns true, so
// later ones are not asked. False means that all declined or none is set. The view's state is not
// changed here, whatever the answer.
bool WebView::FireCloseRequest()
{
    std::vector<std::pair<Token, CloseRequestHandler>> handlers;
    {
        std::lock_guard lock(m_mutex);
        handlers = m_closeHandlers;
    }
    for (const auto& [token, handler] : handlers)
        if (handler(*this)) return true;
    return false;
}

}  // namespace Engine
