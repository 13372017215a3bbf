/*
 * Forwards each GUI and GUILayout item to the one installed backend, looked up afresh on every
 * call, and answers with the caller's own value or false when there is none. The skin and matrix
 * are kept here as shared state; setting them doesn't notify the backend, which has to read them
 * back through GUI. Scope objects turn paired begin and end calls into construction and
 * destruction, so nested groups close in reverse order of opening.
 */
#include "platform/gui/Gui.h"

namespace Engine {

namespace {

std::unique_ptr<IGuiBackend>& Installed()
{
    // Built on first call, so a backend can be installed even during another file's static
    // initialisation.
    static std::unique_ptr<IGuiBackend> backend;
    return backend;
}

// Not owned: a skin that is set must outlive its use here. Null stands for the default skin.
const GUISkin* s_skin = nullptr;
GUIMatrix s_matrix;

IGuiBackend* Backend() { return Installed().get(); }

}  // namespace

const GUIStyle* GUISkin::FindStyle(const std::string& styleName) const
{
    // The match is exact and case-sensitive, and the first in this order wins: with default names
    // "textfield" finds textField, but "textField" gives null. The result points into this skin
    // and lives no longer than it does.
    for (const GUIStyle* style : {&box, &label, &button, &toggle, &textField, &window, &scrollView}) {
        if (style->name == styleName) return style;
    }
    return nullptr;
}

IGuiBackend* GUI::SetBackend(std::unique_ptr<IGuiBackend> backend)
{
    // The assignment destroys the previous backend, so pointers to it obtained earlier become
    // invalid.
    Installed() = std::move(backend);
    return Installed().get();
}

IGuiBackend* GUI::backend() { return Backend(); }

void GUI::BeginPass()
{
    if (IGuiBackend* b = Backend()) b->BeginPass();
}

void GUI::EndPass()
{
    if (IGuiBackend* b = Backend()) b->EndPass();
}

const GUISkin& GUI::DefaultSkin()
{
    static const GUISkin skin;
    return skin;
}

const GUISkin* GUI::skin() { return s_skin != nullptr ? s_skin : &DefaultSkin(); }
void GUI::SetSkin(const GUISkin* skin) { s_skin = skin; }
GUIMatrix GUI::matrix() { return s_matrix; }
void GUI::SetMatrix(const GUIMatrix& matrix) { s_matrix = matrix; }
const GUIStyle* GUI::Style(const std::string& name) { return skin()->FindStyle(name); }

void GUI::Box(const Rect& rect, std::string_view text)
{
    if (IGuiBackend* b = Backend()) b->BoxAt(rect, text);
}

bool GUI::Button(const Rect& rect, std::string_view text)
{
    IGuiBackend* b = Backend();
    return b != nullptr && b->ButtonAt(rect, text);
}

void GUI::Label(const Rect& rect, std::string_view text, const GUIStyle* style)
{
    if (IGuiBackend* b = Backend()) b->LabelAt(rect, text, style);
}

void GUI::DragWindow(const Rect& strip)
{
    if (IGuiBackend* b = Backend()) b->DragWindow(strip);
}

// Saves the raw pointer rather than skin(), so an unset skin is restored as unset.
GUI::StateScope::StateScope() : m_skin(s_skin), m_matrix(s_matrix) {}

GUI::StateScope::~StateScope()
{
    s_skin = m_skin;
    s_matrix = m_matrix;
}

GUI::ScrollViewScope::ScrollViewScope(const Rect& rect, Vector2& position, const Rect& content)
{
    if (IGuiBackend* b = Backend()) position = b->BeginScrollViewAt(rect, position, content);
}

GUI::ScrollViewScope::~ScrollViewScope()
{
    // The backend installed at construction must still be installed here, or its begin call is
    // left without this end.
    if (IGuiBackend* b = Backend()) b->EndScrollViewAt();
}

Rect GUILayout::Window(int id, const Rect& rect, const std::function<void(int)>& content, std::string_view title,
                       const GUIStyle* style)
{
    IGuiBackend* b = Backend();
    // Without a backend `content` is never called, so nothing inside the window runs.
    return b != nullptr ? b->Window(id, rect, content, title, style) : rect;
}

void GUILayout::Label(std::string_view text, const GUILayoutOptions& options) { Label(text, nullptr, options); }

void GUILayout::Label(std::string_view text, const GUIStyle* style, const GUILayoutOptions& options)
{
    if (IGuiBackend* b = Backend()) b->Label(text, style, options);
}

bool GUILayout::Button(std::string_view text, const GUILayoutOptions& options)
{
    // The leading null image selects the overload below, which hands the backend the text first
    // and the image second.
    return Button(nullptr, text, nullptr, options);
}

bool GUILayout::Button(const Texture2D* image, std::string_view text, const GUIStyle* style,
                       const GUILayoutOptions& options)
{
    IGuiBackend* b = Backend();
    return b != nullptr && b->Button(text, image, style, options);
}

bool GUILayout::RepeatButton(std::string_view text, const GUILayoutOptions& options)
{
    IGuiBackend* b = Backend();
    return b != nullptr && b->RepeatButton(text, options);
}

bool GUILayout::Toggle(bool value, std::string_view text, const GUILayoutOptions& options)
{
    IGuiBackend* b = Backend();
    return b != nullptr ? b->Toggle(value, text, options) : value;
}

std::string GUILayout::TextField(std::string_view text, int maxLength, const GUILayoutOptions& options)
{
    IGuiBackend* b = Backend();
    return b != nullptr ? b->TextField(text, maxLength, options) : std::string(text);
}

int GUILayout::Toolbar(int selected, std::span<const std::string> texts, const GUILayoutOptions& options)
{
    IGuiBackend* b = Backend();
    return b != nullptr ? b->Toolbar(selected, texts, options) : selected;
}

void GUILayout::FlexibleSpace()
{
    if (IGuiBackend* b = Backend()) b->FlexibleSpace();
}

GUILayout::VerticalScope::VerticalScope(const GUIStyle* style)
{
    if (IGuiBackend* b = Backend()) b->BeginVertical(style);
}

GUILayout::VerticalScope::~VerticalScope()
{
    // Vertical and horizontal groups share this one end call, which names no group, so scopes must
    // close innermost first.
    if (IGuiBackend* b = Backend()) b->EndGroup();
}

GUILayout::HorizontalScope::HorizontalScope(const GUIStyle* style)
{
    if (IGuiBackend* b = Backend()) b->BeginHorizontal(style);
}

GUILayout::HorizontalScope::~HorizontalScope()
{
    if (IGuiBackend* b = Backend()) b->EndGroup();
}

GUILayout::ScrollViewScope::ScrollViewScope(Vector2& position, const GUILayoutOptions& options)
{
    if (IGuiBackend* b = Backend()) position = b->BeginScrollView(position, options);
}

GUILayout::ScrollViewScope::~ScrollViewScope()
{
    if (IGuiBackend* b = Backend()) b->EndScrollView();
}

}  // namespace Engine
