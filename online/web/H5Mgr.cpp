/*
 * Opens web pages in one in-app view and passes the ranking page's commands to the ranking window.
 * OpenPage looks up a table row, builds the address from the host and the path, and gives it to
 * OpenUrlInternal, which checks the host, replaces any earlier view and shows the new one. View
 * events come back through OnMainThread carrying only handles, and those are resolved again when
 * the action runs. A page message then goes through OnPageMessage and RankScheme to Forward. The
 * shared state is _webView: a view that no longer matches it is treated as stale.
 */
#include "online/web/H5Mgr.h"

#include "app/boot/AppBoot.h"
#include "app/boot/RunOnMainThread.h"
#include "app/window/XieyiWindow.h"
#include "kernel/log/Log.h"
#include "kernel/utility/Text.h"
#include "online/net/HTTPNetMgr.h"
#include "platform/device/DeviceApps.h"
#include "platform/engine/MainThreadDelay.h"
#include "platform/engine/Message.h"
#include "platform/engine/Screen.h"
#include "services/config/BuildSettings.h"
#include "services/device/LinkCheck.h"
#include "services/files/AppConfig.h"
#include "ui/windows/UIManager.h"

#include <any>
#include <algorithm>
#include <array>
#include <functional>
#include <utility>

namespace Quillborne::App {

using Framework::Log;
using Framework::LogLevel;
using Framework::UI::UIManager;
using Framework::UI::UIWindowBase;

namespace {

// Has to equal RankUrl up to its '?', because ShowsRankPage compares the two exactly; change them
// together, or every ranking message is ignored.
constexpr std::string_view RankPagePath = "/Tovu/rank.html";

// The ranking page's commands and the ranking window's operations they call.
struct RankCommand {
    // Compared as a whole and case-sensitively, so "Share" does not match.
    std::string_view command;
    // Sent to the window by name at run time, so renaming the window's method brings no compile
    // error, only a warning in the log.
    std::string_view operation;
};
constexpr std::array<RankCommand, 2> RankCommands{{{"share", "OnClickShare"}, {"nameok", "OnChangeName"}}};

// The view may report from a thread of its own; H5Mgr acts on the main thread only.
void OnMainThread(std::function<void()> action) { (void)AppComponent::RunOnMainThread(std::move(action), "H5Mgr"); }

}  // namespace

// ---- The page table ----

Engine::Rect H5Mgr::FrameRule::On(int screenWidth, int screenHeight) const
{
    // On a 1080 by 1920 screen the Tixian rule {80, 260, 160, 400} gives x 80, y 260, width 920
    // and height 1520, which leaves 80 pixels on both sides and 140 below.
    return Engine::Rect{x, y, static_cast<float>(screenWidth) - widthLess, static_cast<float>(screenHeight) - heightLess};
}

std::span<const H5Mgr::PageRow> H5Mgr::Pages()
{
    // The rows are static because Pages returns a span over them, which must stay valid after the
    // call.
    static constexpr FrameRule Legal{0, 225, 0, 225};
    static constexpr std::array<PageRow, 8> Rows{{
        {Page::Yinsi, &H5Mgr::YinsiUrl, "隐私政策", Legal},
        {Page::Yonghu, &H5Mgr::YonghuUrl, "用户协议", Legal},
        {Page::Jiesuan, &H5Mgr::JiesuanUrl, "结算协议", Legal},
        {Page::Yunzhanghu, &H5Mgr::YunzhanghuUrl, "经济合作伙伴协议", Legal},
        {Page::Kefu, &H5Mgr::KefuUrl, nullptr, Legal},
        {Page::Zhuxiao, &H5Mgr::Zhuxiao, nullptr, Legal},
        {Page::Tixian, &H5Mgr::Tixian, nullptr, FrameRule{80, 260, 160, 400}},
        {Page::Rank, &H5Mgr::RankUrl, nullptr, FrameRule{67, 330, 134, 530}},
    }};
    return Rows;
}

// Each path starts with '/' because it is put straight after the host address. Paths without
// placeholders simply leave the formatting values unused.
H5Mgr::H5Mgr()
    : RankUrl("/Tovu/rank.html?open_uid={0}&app_key={1}&env=prod&ver={2}&language=cn"),
      YinsiUrl("/Tovu/yinsi.html"),
      JiesuanUrl("/Tovu/jiesuan.html"),
      KefuUrl("/Tovu/kefu.html"),
      YonghuUrl("/Tovu/yonghu.html"),
      YunzhanghuUrl("/Tovu/yunzhanghu.html"),
      Zhuxiao("/Tovu/zhuxiao.html"),
      Tixian("/Tovu/record.html?open_uid={0}&app_key={1}")
{
}

H5Mgr::~H5Mgr() = default;

std::string H5Mgr::BaseUrl() { return Framework::BuildSettings::Instance().Get("WebPageHost"); }

const H5Mgr::PageRow& H5Mgr::RowOf(Page page) const
{
    // A new Page value needs a row in the table; without one the lookup would fall through to the
    // first row and open Yinsi.
    for (const PageRow& row : Pages())
        if (row.page == page) return row;
    return Pages().front();  // unreachable: the table holds every page
}

std::string H5Mgr::FormatPageAddress(std::string_view base, std::string_view pathFormat, std::string_view openUid,
                                     std::string_view appKey, int versionCode)
{
    // The base is copied in as it stands, and only the path is treated as a format. Encoding keeps
    // a value inside its own query parameter: an id "a&b" goes in as "a%26b".
    std::string address(base);
    Framework::Utility::Text::AppendFormat(address, pathFormat, Framework::LinkCheck::PercentEncode(openUid),
                                           Framework::LinkCheck::PercentEncode(appKey),
                                           Framework::LinkCheck::PercentEncode(std::to_string(versionCode)));
    return address;
}

std::string H5Mgr::PageAddress(Page page) const
{
    // Neither the client nor the configuration has to exist yet: the open user id is then empty
    // and the version code 0, and the address is still built.
    const AppComponent::HTTPNetMgr* client = AppComponent::HTTPNetMgr::Existing();
    const std::shared_ptr<Framework::AppConfig> config = Framework::AppConfig::Instance();
    // The row's member pointer is applied to this object, so the path comes from the manager's own
    // string field.
    return FormatPageAddress(BaseUrl(), this->*RowOf(page).field, client ? client->GetOpenUid() : std::string(),
                             AppComponent::HTTPNetMgr::AppKey(), config ? config->VersionCode() : 0);
}

void H5Mgr::OpenPage(Page page)
{
    // Pages with a title open the title window before the view; the others open the view alone.
    const PageRow& row = RowOf(page);
    if (row.title != nullptr)
        (void)UIManager::OpenUIWindow<XieyiWindow>(nullptr, Framework::UI::UIParams{std::any(std::string(row.title))});
    // The frame is worked out from the screen size at this moment and is not recomputed later.
    const Engine::Rect frame = row.frame.On(Engine::Screen::width(), Engine::Screen::height());
    (void)OpenUrlInternal(PageAddress(page), frame.x, frame.y, frame.width, frame.height);
}

void H5Mgr::OpenYinsi() { OpenPage(Page::Yinsi); }
void H5Mgr::OpenYonghu() { OpenPage(Page::Yonghu); }
void H5Mgr::OpenJiesuan() { OpenPage(Page::Jiesuan); }
void H5Mgr::OpenYunzhanghu() { OpenPage(Page::Yunzhanghu); }
void H5Mgr::OpenKefu() { OpenPage(Page::Kefu); }
void H5Mgr::OpenZhuxiao() { OpenPage(Page::Zhuxiao); }
void H5Mgr::OpenTixian() { OpenPage(Page::Tixian); }
// Left empty so that the ranking page opens only once its window is there to receive the commands.
void H5Mgr::OpenRank() {}

void H5Mgr::OnRankWindowOpened(UIWindowBase* /*UI*/, const Framework::UI::UIParams& /*objs*/)
{
    OpenPage(Page::Rank);
    Engine::WebView* view = _webView.Get();
    // There is no view to subscribe to when the page was refused and none was open before.
    if (view == nullptr) return;
    const Engine::ObjectHandle<H5Mgr> self(this);
    const Engine::ObjectHandle<Engine::WebView> handle(view);
    // The view may report from a thread of its own: only handles are copied there.
    m_rankToken = view->OnMessageReceived([self, handle](Engine::WebView&, const std::string& raw) {
        // The raw text is copied into the action, since the action may run after the callback and
        // its reference are gone.
        OnMainThread([self, handle, raw] {
            if (H5Mgr* manager = self.Get()) manager->OnPageMessage(handle, raw);
        });
    });
}

// ---- The view ----

bool H5Mgr::IsOwnPage(std::string_view address) { return Framework::LinkCheck::IsUrlOnHost(address, BaseUrl()); }

bool H5Mgr::OpenUrlInternal(const std::string& fullUrlAddress, float viewX, float viewY, float viewWidth,
                            float viewHeight)
{
    // This check comes before anything is destroyed, so a refused address leaves the page on
    // screen as it was.
    if (!IsOwnPage(fullUrlAddress)) {
        // The address itself stays out of the log: a query may carry the user's id.
        Log::Error("H5Mgr: refused to open a page that is not an https page of the web page host");
        return false;
    }
    // Only one view is tracked, so the old one has to go before _webView is overwritten; otherwise
    // nothing here could close it.
    DestroyUrlInternal();
    Engine::WebView* view = sceneObject().AddComponent<Engine::WebView>();
    _webView = Engine::ObjectHandle<Engine::WebView>(view);
    const Engine::ObjectHandle<H5Mgr> self(this);
    const Engine::ObjectHandle<Engine::WebView> handle(view);
    (void)view->OnShouldClose([self, handle](Engine::WebView&) {
        // The handle names the view that asked to close, which lets OnCloseRequested tell it from
        // a later one.
        OnMainThread([self, handle] {
            if (H5Mgr* manager = self.Get()) manager->OnCloseRequested(handle);
        });
        return true;
    });
    view->SetFrame(viewX, viewY, viewWidth, viewHeight);
    view->Load(fullUrlAddress);
    view->SetSpinnerText(LoadingText);
    view->SetBouncesEnabled(false);
    view->SetZoomEnabled(false);
    view->SetShowVerticalScrollBar(false);
    view->SetShowHorizontalScrollBar(false);
    view->Show(true, Engine::WebView::Edge::None, FadeSeconds);
    return true;
}

void H5Mgr::OnCloseRequested(Engine::ObjectHandle<Engine::WebView> view)
{
    // Never inside the view's own event: the view goes on the next frame, if it is still ours.
    const Engine::ObjectHandle<H5Mgr> self(this);
    (void)Engine::MainThreadDelay::Milliseconds(0, [self, view] {
        H5Mgr* manager = self.Get();
        // If page A asks to close and page B opens before the delayed call runs, _webView already
        // refers to B. The comparison fails and B stays open.
        if (manager != nullptr && view.IsAlive() && manager->_webView == view) manager->DestroyUrlInternal();
    });
}

void H5Mgr::CloseUrlInternal()
{
    // _webView is kept, so TempShow can bring the same page back without loading it again.
    if (Engine::WebView* view = _webView.Get()) view->Hide(true, Engine::WebView::Edge::None, FadeSeconds);
}

void H5Mgr::TempHide() { CloseUrlInternal(); }

void H5Mgr::TempShow()
{
    if (Engine::WebView* view = _webView.Get()) view->Show(true, Engine::WebView::Edge::None, FadeSeconds);
}

void H5Mgr::DestroyUrlInternal()
{
    // The pointer is taken first and the fields are cleared before the view is torn down, so
    // CurrentView no longer returns a view that is being destroyed. Calling this with no view is
    // harmless.
    Engine::WebView* view = _webView.Get();
    _webView = {};
    m_rankToken = 0;
    if (view == nullptr) return;
    // Handlers come off before the view is destroyed, so it cannot report to the manager during
    // the teardown.
    view->RemoveAllMessageReceived();
    view->CleanCache();
    view->Destroy();
}

bool H5Mgr::OpenUrlExternal(const std::string& fullUrlAddress)
{
    // Unlike OpenUrlInternal this accepts any host, and only the https scheme is required.
    if (!Framework::LinkCheck::IsHttpsUrl(fullUrlAddress)) {
        Log::Error("H5Mgr: refused to hand a page that is not an https address to the browser");
        return false;
    }
    Engine::DeviceApps::OpenURL(fullUrlAddress);
    return true;
}

void H5Mgr::OnDestroy()
{
    // The view goes with the object; no message may reach a manager that is gone.
    if (Engine::WebView* view = _webView.Get()) view->RemoveAllMessageReceived();
    _webView = {};
}

// ---- The ranking page's messages ----

std::string_view H5Mgr::MessageCommand(std::string_view raw)
{
    // The result is a view into the raw text, so the caller must keep that text alive while using
    // the command.
    const std::size_t scheme = raw.find("://");
    if (scheme == std::string_view::npos) return raw;
    const std::string_view rest = raw.substr(scheme + 3);
    return rest.substr(0, rest.find_first_of("/?#"));
}

std::string H5Mgr::LoggableMessage(std::string_view raw)
{
    static constexpr char Hex[] = "0123456789abcdef";
    const bool cut = raw.size() > MaxLoggedMessageBytes;
    std::size_t keep = cut ? MaxLoggedMessageBytes : raw.size();
    // Never end inside a UTF-8 sequence: back up over its continuation bytes and its lead.
    if (cut) {
        // Index keep is valid here because a cut means the text is longer. If a three-byte
        // character starts at 255, byte 256 is a continuation byte, so the loop steps back to 255
        // and the whole character is dropped. If byte 256 starts a character, all 256 bytes stay.
        std::size_t at = keep;
        while (at > 0 && (static_cast<unsigned char>(raw[at]) & 0xC0) == 0x80) --at;
        keep = at;
    }
    std::string out;
    // Only a first estimate with room for the dots; escapes can make the string grow further.
    out.reserve(keep + 8);
    for (char c : raw.substr(0, keep)) {
        // Converted to unsigned so that UTF-8 bytes of 0x80 and above do not count as negative and
        // fall under the control-byte test.
        const auto byte = static_cast<unsigned char>(c);
        // The continue statements belong to the surrounding loop, so an escaped character skips
        // the plain append below.
        switch (c) {
        case '\n': out += "\\n"; continue;
        case '\r': out += "\\r"; continue;
        case '\t': out += "\\t"; continue;
        // Escaping the backslash keeps a typed "\n" in the message distinct from a real line
        // break.
        case '\\': out += "\\\\"; continue;
        default: break;
        }
        // Byte 0x1B becomes "\x1b": the high half picks '1' and the low half 'b'.
        if (byte < 0x20 || byte == 0x7F) {
            out += "\\x";
            out += Hex[byte >> 4];
            out += Hex[byte & 0x0F];
            continue;
        }
        out += c;
    }
    if (cut) out += "...";
    return out;
}

bool H5Mgr::ShowsRankPage(const Engine::WebView& view)
{
    const std::string url = view.Url();
    const std::string base = BaseUrl();
    // Must come before the parsing below, which adds 3 to the position of "://" and so relies on
    // it being present.
    if (!Framework::LinkCheck::IsUrlOnHost(url, base)) return false;
    // The path after the host: what follows "scheme://host[:port]", up to the query or fragment.
    const std::size_t hostStart = url.find("://") + 3;
    // The min turns "not found" into the end of the text, so an address without a path yields an
    // empty path and no match. With a 12-character host starting at 8, the path starts at 20 and
    // the 15 characters of RankPagePath end at 35.
    const std::size_t pathStart = std::min(url.find_first_of("/?#", hostStart), url.size());
    const std::size_t pathEnd = std::min(url.find_first_of("?#", pathStart), url.size());
    return std::string_view(url).substr(pathStart, pathEnd - pathStart) == RankPagePath;
}

void H5Mgr::OnPageMessage(Engine::ObjectHandle<Engine::WebView> view, const std::string& raw)
{
    // The view may have been destroyed while the message waited for the main thread; the message
    // is then dropped.
    if (Engine::WebView* alive = view.Get()) RankScheme(*alive, raw);
}

void H5Mgr::RankScheme(Engine::WebView& webView, const std::string& message)
{
    // Logged before the checks, so ignored messages leave a trace too.
    Log::Write(LogLevel::Info, "H5Mgr: page message " + LoggableMessage(message));
    // The first test rejects a message from a replaced view, the second one sent by a view that
    // has since moved to another page.
    if (&webView != _webView.Get() || !ShowsRankPage(webView)) {
        Log::Write(LogLevel::Info, "H5Mgr: the view does not show the ranking page; the message is ignored");
        return;
    }
    const std::string_view command = MessageCommand(message);
    // An unknown command matches no entry and has no effect beyond the log line.
    for (const RankCommand& entry : RankCommands)
        if (entry.command == command) Forward(entry.operation);
}

void H5Mgr::Forward(std::string_view operation)
{
    // Looked up when the command arrives, so a window opened during the delay does not receive it.
    UIWindowBase* window = UIManager::GetUI(RankWindowName);
    if (window == nullptr) {
        Log::Write(LogLevel::Warning, "H5Mgr: no RankWindow is open; " + std::string(operation) + " is not called");
        return;
    }
    const Engine::ObjectHandle<UIWindowBase> handle(window);
    (void)Engine::MainThreadDelay::Milliseconds(RankForwardMilliseconds, [handle, name = std::string(operation)] {
        // The window can close during the delay, so the handle is resolved again rather than
        // keeping the raw pointer.
        UIWindowBase* alive = handle.Get();
        if (alive == nullptr) {
            Log::Write(LogLevel::Info, "H5Mgr: RankWindow closed before " + name + " reached it");
            return;
        }
        if (Engine::SendMessage(alive->sceneObject(), name) == 0)
            Log::Write(LogLevel::Warning, "H5Mgr: RankWindow did not take " + name);
    });
}

}  // namespace Quillborne::App
