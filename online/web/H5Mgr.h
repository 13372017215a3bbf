// The game's web pages in the in-app web view: legal texts under the agreement title window,
// customer service, account cancellation, withdrawal records, the ranking page and any page of
// the web page host at a given frame. One view at a time, attached to the manager's own object.
// Every page comes from one table (field, path, title window or none, frame rule) and one open
// routine.
//
// Safety: the personal values (open user id, application key, version code) are
// percent-encoded into the address; OpenUrlInternal opens only https addresses on the web page
// host (plain http only when that host is a loopback address); the view's events may come from
// any thread and are handed to the main thread before the manager acts on them.
//
// The ranking page's messages: the command of a raw message is the part after "://" up to the
// first '/', '?' or '#' when the text holds "://" ("quill://share?from=page" is "share"), else
// the whole text ("nameok"). Only the exact commands "share" and "nameok" act, only while the
// view shows the ranking page on the web page host, and each reaches the open "RankWindow"
// 0.1 s later (real time) as the by-name message "OnClickShare" or "OnChangeName", if that
// window is still alive then.
#pragma once

#include "kernel/singleton/ComponentSingleton.h"
#include "kernel/singleton/SingletonHolder.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/sdk/webview/WebView.h"
#include "ui/windows/UICallBack.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace Quillborne::App {

class H5Mgr : public Framework::ComponentSingleton<H5Mgr> {
public:
    static constexpr Framework::SingletonPathAttribute SingletonPath{"[QUILL BORNE]/XieyiMgr"};

    // The spinner text while a page loads, and the fade of every show and hide.
    static constexpr const char* LoadingText = "加载中...";
    static constexpr float FadeSeconds = 0.4f;
    // How long after a ranking-page command the ranking window hears of it.
    static constexpr int RankForwardMilliseconds = 100;
    // The longest part of a page message that goes into the log.
    static constexpr std::size_t MaxLoggedMessageBytes = 256;
    static constexpr const char* RankWindowName = "RankWindow";

    // The pages of the table, in its order.
    enum class Page { Yinsi, Yonghu, Jiesuan, Yunzhanghu, Kefu, Zhuxiao, Tixian, Rank };

    // The frame of a page on a screen of W by H pixels: (x, y, W - widthLess, H - heightLess).
    struct FrameRule {
        float x = 0, y = 0, widthLess = 0, heightLess = 0;
        Engine::Rect On(int screenWidth, int screenHeight) const;
    };
    struct PageRow {
        Page page;
        std::string H5Mgr::*field;  // the page path's field
        const char* title;          // the title window's text, or null: no title window
        FrameRule frame;
    };
    static std::span<const PageRow> Pages();

    H5Mgr();
    ~H5Mgr() override;

    // The web page host's address (the build setting "WebPageHost"), every page's prefix.
    static std::string BaseUrl();

    // ---- Pages ----
    void OpenYinsi();
    void OpenYonghu();
    void OpenJiesuan();
    void OpenYunzhanghu();
    void OpenKefu();
    void OpenZhuxiao();
    void OpenTixian();
    // The ranking window's open completion: opens the ranking page and subscribes RankScheme.
    void OnRankWindowOpened(Framework::UI::UIWindowBase* UI, const Framework::UI::UIParams& objs);
    // Does nothing: the ranking page opens from OnRankWindowOpened.
    void OpenRank();

    // The full address of a page now: BaseUrl + its path, placeholders filled and encoded.
    std::string PageAddress(Page page) const;
    // The address formatting on its own: `pathFormat` with {0} the open user id, {1} the
    // application key and {2} the version code, each percent-encoded, after `base`.
    static std::string FormatPageAddress(std::string_view base, std::string_view pathFormat, std::string_view openUid,
                                         std::string_view appKey, int versionCode);

    // ---- The view ----
    // Opens the address at that frame in a new view (an old one is destroyed first). Refused
    // (logged, nothing opened, an existing view untouched) unless the address is on the web
    // page host. False when refused.
    bool OpenUrlInternal(const std::string& fullUrlAddress, float viewX, float viewY, float viewWidth,
                         float viewHeight);
    // Fades the view out; it stays attached.
    void CloseUrlInternal();
    void TempHide();
    void TempShow();
    // Unsubscribes the view's messages, clears its cache and destroys it, then forgets it.
    void DestroyUrlInternal();
    // Hands an https address to the system's browser; anything else is refused (logged). False
    // when refused.
    bool OpenUrlExternal(const std::string& fullUrlAddress);

    // The ranking page's message handler (main thread).
    void RankScheme(Engine::WebView& webView, const std::string& message);

    // The current view, or null.
    Engine::WebView* CurrentView() const { return _webView.Get(); }

    // ---- Helpers the handlers use, open for tests ----
    // The command of a raw page message (see the file's opening lines).
    static std::string_view MessageCommand(std::string_view raw);
    // The raw text as it goes into the log: at most MaxLoggedMessageBytes of it, control bytes
    // and backslashes escaped ("\n", "\x01", "\\"), "..." appended when cut.
    static std::string LoggableMessage(std::string_view raw);

protected:
    void OnDestroy() override;

private:
    void OpenPage(Page page);
    const PageRow& RowOf(Page page) const;
    // Whether the address may open in the view: https (or loopback http) on the web page host.
    static bool IsOwnPage(std::string_view address);
    // Whether the view shows the ranking page on the web page host.
    static bool ShowsRankPage(const Engine::WebView& view);
    void OnCloseRequested(Engine::ObjectHandle<Engine::WebView> view);
    void OnPageMessage(Engine::ObjectHandle<Engine::WebView> view, const std::string& raw);
    void Forward(std::string_view operation);

    // The page paths, each a format with the placeholders above.
    std::string RankUrl;
    std::string YinsiUrl;
    std::string JiesuanUrl;
    std::string KefuUrl;
    std::string YonghuUrl;
    std::string YunzhanghuUrl;
    std::string Zhuxiao;
    std::string Tixian;

    Engine::ObjectHandle<Engine::WebView> _webView;
    Engine::WebView::Token m_rankToken = 0;
};

}  // namespace Quillborne::App
