// The on-screen debug console's host: a badge with the frame rate and the log counts that
// opens the full window "<b>DEBUGGER</b>", a row of tabs over the page tree. Kept across scene
// loads at "[QUILL BORNE]/Debugger"; the engine drives it directly (its frame and GUI pass),
// never the frame updater. Its public command operations are what the Debug pages run; they
// resolve by name only through the command registry (debug/commands).
#pragma once

#include "debug/host/DebuggerManager.h"
#include "kernel/singleton/ComponentSingleton.h"
#include "kernel/singleton/SingletonHolder.h"
#include "platform/engine/Math.h"
#include "platform/engine/ObjectHandle.h"
#include "platform/gui/GuiTypes.h"

#include <cstdint>
#include <memory>

namespace Engine {
class SceneObject;
class Texture2D;
}  // namespace Engine

namespace Quillborne::DebugConsole {

class Debugger : public Framework::ComponentSingleton<Debugger> {
public:
    static constexpr Framework::SingletonPathAttribute SingletonPath{"[QUILL BORNE]/Debugger"};

    class Fps;
    class Console;
    class Code;
    class Select;
    class Button;
    class Billboard;
    class WindowSize;
    class Sample;

    static inline const Engine::Rect DefaultIconRect{10, 120, 50, 50};
    static inline const Engine::Rect DefaultDragRect{0, 0, 3.4028235e38f, 20};
    static inline const Engine::Rect DefaultWindowRect{0, 0, 640, 380};
    static inline float DefaultWindowScale = 1;

    Debugger();
    ~Debugger() override;

    bool ShowFullWindow = false;
    Engine::Rect IconRect;
    Engine::Rect WindowRect;
    float WindowScale = 1;

    // ---- Scene-set fields (set before the host is awake) ----
    const Engine::Texture2D* m_infoImage = nullptr;
    const Engine::Texture2D* m_warningImage = nullptr;
    const Engine::Texture2D* m_errorImage = nullptr;
    // Null: the GUI's default skin.
    const Engine::GUISkin* m_skin = nullptr;
    // Held weakly: the mask belongs to a scene, which a load may destroy while the host stays.
    Engine::ObjectHandle<Engine::SceneObject> m_maskCanvas;
    float m_initWindowScale = 1.5f;

    // ---- Commands (the Debug pages run them by name; see DebuggerCommandList.h) ----
    // Writes "UID:" and the stored setting "uid" to the engine's log at error level.
    void ShowUID();
    void AddMoney();
    void AddCardNum();
    void AddDiamond();
    void AddMoneyCustom(std::int32_t moneyNum);
    void AddCardNumCustom(std::int32_t num);
    void AddDiamondCustom(std::int32_t num);

    // ---- For tests and the player ----
    float UiAdaptiveScale() const { return m_uiAdaptiveScale; }
    Fps& FpsCounter() { return *m_fps; }
    Console& LogPage() { return *m_console; }
    DebuggerManager& Manager() { return *m_debuggerManager; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnGUI() override;

private:
    void DrawIcon(int windowId);
    void DrawWindow(int windowId);
    void DrawDebuggerWindowGroup(WindowGroup* debuggerWindowGroup);
    IWindow* RegisterDebuggerWindow(std::string_view path, std::unique_ptr<IWindow> debuggerWindow,
                                    std::span<const std::any> args);

    std::unique_ptr<DebuggerManager> m_debuggerManager;
    float m_uiAdaptiveScale = 1;
    Engine::Vector2 m_resolution;
    // The badge's font-10 label style, made afresh from the skin in every pass; a member so
    // that what the backend was handed outlives the pass.
    Engine::GUIStyle m_badgeStyle;

    // Made by the constructor; the tree takes them over at registration, before the first frame.
    std::unique_ptr<Fps> m_fps;
    std::unique_ptr<Console> m_ownedConsole;
    std::unique_ptr<Code> m_ownedCode;
    std::unique_ptr<Select> m_ownedSelect;
    std::unique_ptr<Button> m_ownedButton;
    std::unique_ptr<Billboard> m_ownedBillboard;
    std::unique_ptr<WindowSize> m_ownedWindowSize;
    Console* m_console = nullptr;
    Code* m_code = nullptr;
    Select* m_select = nullptr;
    Button* m_button = nullptr;
    Billboard* m_billboard = nullptr;
    WindowSize* m_windowSize = nullptr;
};

}  // namespace Quillborne::DebugConsole
