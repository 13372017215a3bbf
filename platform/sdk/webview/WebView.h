// The in-app web view: a page laid over the game at a frame of screen pixels (from the
// top-left corner), attached to a scene object. This stand-in keeps every call in order and
// the state the calls leave (frame, address, spinner text, switches, shown or hidden), and
// lets a test fire the view's two events, the close request and a page message, from any
// thread. The events themselves reach their handlers on the thread that fires them.
#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class WebView final : public Component {
public:
    // Which screen edge a show or hide slides from; the view offers no slide here but None.
    enum class Edge { None = 0, Top = 1, Left = 2, Bottom = 3, Right = 4 };
    enum class Visibility { Created, Shown, Hidden };

    // Handlers with identity: a subscription hands out a token (0 is never handed out), and
    // the token removes it again. Handlers run over the list as it was when the event began.
    using Token = std::uint64_t;
    // The close request: true lets the view close. With no handler the view stays.
    using CloseRequestHandler = std::function<bool(WebView& view)>;
    // A message the page sent: the view and the message's raw text.
    using MessageHandler = std::function<void(WebView& view, const std::string& raw)>;

    WebView();
    ~WebView() override;

    // ---- What the game calls (main thread) ----
    void SetFrame(float x, float y, float width, float height);
    // Starts loading the address; a later Load replaces it.
    void Load(std::string url);
    // The address the view shows now (the last one loaded); empty before the first Load.
    std::string Url() const;
    void SetSpinnerText(std::string text);
    void SetBouncesEnabled(bool enabled);
    void SetZoomEnabled(bool enabled);
    void SetShowVerticalScrollBar(bool show);
    void SetShowHorizontalScrollBar(bool show);
    // Fades and slides the view in or out over `duration` seconds; nothing reports the end.
    void Show(bool fade, Edge edge, float duration);
    void Hide(bool fade, Edge edge, float duration);
    void CleanCache();
    // Destroys the view's component at the end of the frame (the object stays).
    void Destroy();

    [[nodiscard]] Token OnShouldClose(CloseRequestHandler handler);
    bool RemoveShouldClose(Token token);
    [[nodiscard]] Token OnMessageReceived(MessageHandler handler);
    bool RemoveMessageReceived(Token token);
    void RemoveAllMessageReceived();
    std::size_t MessageReceivedCount() const;

    // ---- What a test reads and fires ----
    struct State {
        Rect frame{};
        std::string url;
        int loads = 0;  // how many Loads the view has had
        std::string spinnerText;
        bool bounces = true;
        bool zoom = true;
        bool verticalScrollBar = true;
        bool horizontalScrollBar = true;
        Visibility visibility = Visibility::Created;
        bool cacheCleaned = false;
        bool destroyRequested = false;
    };
    // Every call above, in order, as text: "SetFrame(0,225,1080,1695)", "Load(https://...)",
    // "SetSpinnerText(...)", "SetBouncesEnabled(false)", "Show(fade,None,0.4)", "Hide(...)",
    // "CleanCache()", "RemoveAllMessageReceived()", "Destroy()". Thread-safe.
    std::vector<std::string> Calls() const;
    State CurrentState() const;

    // The page sends a message: every message handler runs with it. Any thread.
    void FireMessage(const std::string& raw);
    // The view asks to close: the handlers run in order until one answers true; the answer.
    // Any thread. The stand-in does not close itself on a true answer: its owner does.
    bool FireCloseRequest();

    // Views alive now, across all objects. Thread-safe.
    static int LiveCount();

private:
    void Record(std::string call);

    mutable std::mutex m_mutex;
    std::vector<std::string> m_calls;
    State m_state;
    Token m_lastToken = 0;
    std::vector<std::pair<Token, CloseRequestHandler>> m_closeHandlers;
    std::vector<std::pair<Token, MessageHandler>> m_messageHandlers;
};

}  // namespace Engine
