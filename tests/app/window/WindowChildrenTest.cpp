// The start, main and title windows made from their shipped templates by the window manager, opened by type:
// every child bound by name to its field, with the component the field names, and a template
// that lacks a child failing the binding the way the widget getters fail, naming window and child.
#include "app/window/CheckVersionWindow.h"
#include "app/window/CompanyLogoWindow.h"
#include "app/window/MainWindow.h"
#include "app/window/UserPrivacyAgreeWindow.h"
#include "app/window/WebBroserWindow.h"
#include "app/window/XieyiWindow.h"
#include "kernel/base/QuillborneFrameworkException.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/Widgets.h"
#include "tests/app/window/StartWindowsFixture.h"
#include "ui/windows/UIManager.h"

#include <functional>
#include <utility>

namespace Quillborne::App::Testing {
namespace {

using Framework::UI::UIManager;
using Framework::UI::UIWindowBase;

// (child name, the object its field is bound to, or null).
using Bound = std::vector<std::pair<std::string, Engine::SceneObject*>>;

// Turns a typed component handle into the scene object that carries it, so fields of different
// component types fit one list. An empty handle gives null, which the caller reports under the
// child's name. The pointer does not own the object.
template <class T>
Engine::SceneObject* ObjectOf(const Engine::ObjectHandle<T>& handle)
{
    T* component = handle.Get();
    return component == nullptr ? nullptr : &component->sceneObject();
}

// Picks the list by the window's runtime type; a null window or a type not handled here gives an
// empty list. The names are written by hand, so a new bound field needs an entry here and a higher
// count in the test that uses the list.
Bound BoundChildren(UIWindowBase* window)
{
    if (auto* logo = dynamic_cast<CompanyLogoWindow*>(window))
        return {{"Img_bg", ObjectOf(logo->m_Img_bg)},
                {"Img_bg2", ObjectOf(logo->m_Img_bg2)},
                {"Img_bg3", ObjectOf(logo->m_Img_bg3)},
                {"Slider_percentage", ObjectOf(logo->m_Slider_percentage)},
                {"Txt_logo", ObjectOf(logo->m_Txt_logo)}};
    if (auto* version = dynamic_cast<CheckVersionWindow*>(window))
        return {{"Img_bg", ObjectOf(version->m_Img_bg)},
                {"Slider_percentage", ObjectOf(version->m_Slider_percentage)},
                {"Txt_bottomLeft", ObjectOf(version->m_Txt_bottomLeft)},
                {"Txt_bottomRight", ObjectOf(version->m_Txt_bottomRight)},
                {"Txt_tips", ObjectOf(version->m_Txt_tips)}};
    if (auto* main = dynamic_cast<MainWindow*>(window)) return {{"Btn_Download", ObjectOf(main->m_Btn_Download)}};
    if (auto* privacy = dynamic_cast<UserPrivacyAgreeWindow*>(window))
        return {{"Btn_agree", ObjectOf(privacy->m_Btn_agree)},
                {"Btn_privacyXieyi", ObjectOf(privacy->m_Btn_privacyXieyi)},
                {"Btn_userXieyi", ObjectOf(privacy->m_Btn_userXieyi)},
                {"Txt_bottomContent", ObjectOf(privacy->m_Txt_bottomContent)},
                {"Txt_phoneInfo", ObjectOf(privacy->m_Txt_phoneInfo)},
                {"Txt_saveInfo", ObjectOf(privacy->m_Txt_saveInfo)},
                {"Txt_start", ObjectOf(privacy->m_Txt_start)},
                {"Txt_title", ObjectOf(privacy->m_Txt_title)},
                {"Txt_topContent", ObjectOf(privacy->m_Txt_topContent)}};
    if (auto* xieyi = dynamic_cast<XieyiWindow*>(window))
        return {{"Btn_close", ObjectOf(xieyi->m_Btn_close)},
                {"Img_bg", ObjectOf(xieyi->m_Img_bg)},
                {"Txt_title", ObjectOf(xieyi->m_Txt_title)}};
    // Btn_close and Btn_Close differ only in case and are separate fields, so the binding has to
    // match names case-sensitively. The Go_ fields hold the scene object itself and need no
    // ObjectOf.
    if (auto* web = dynamic_cast<WebBroserWindow*>(window))
        return {{"Btn_close", ObjectOf(web->m_Btn_close)},
                {"Btn_Close", ObjectOf(web->m_Btn_Close)},
                {"Go_ewm", web->m_Go_ewm.Get()},
                {"Go_ShareBG2", web->m_Go_ShareBG2.Get()},
                {"Txt_cash", ObjectOf(web->m_Txt_cash)},
                {"Txt_invitecode", ObjectOf(web->m_Txt_invitecode)},
                {"Txt_title", ObjectOf(web->m_Txt_title)}};
    return {};
}

// Opens the window of the name by its type.
UIWindowBase* OpenByType(const std::string& name)
{
    if (name == "CompanyLogoWindow") return UIManager::OpenUIWindow<CompanyLogoWindow>();
    if (name == "CheckVersionWindow") return UIManager::OpenUIWindow<CheckVersionWindow>();
    if (name == "MainWindow") return UIManager::OpenUIWindow<MainWindow>();
    if (name == "UserPrivacyAgreeWindow") return UIManager::OpenUIWindow<UserPrivacyAgreeWindow>();
    if (name == "XieyiWindow") return UIManager::OpenUIWindow<XieyiWindow>();
    if (name == "WebBroserWindow") return UIManager::OpenUIWindow<WebBroserWindow>();
    // The template argument must be known at compile time, hence the chain of comparisons; a name
    // without a branch ends here and fails the caller's null check.
    return nullptr;
}

// Whether the object carries the kind of component its field's name announces.
bool HasKindOfName(const std::string& child, Engine::SceneObject& object)
{
    // The prefix decides which component is required. An unknown prefix is refused, so a new kind
    // of field needs its own branch.
    if (child.starts_with("Btn_")) return object.GetComponent<Engine::Button>() != nullptr;
    if (child.starts_with("Txt_")) return object.GetComponent<Engine::Text>() != nullptr;
    if (child.starts_with("Img_")) return object.GetComponent<Engine::Image>() != nullptr;
    if (child.starts_with("Slider_")) return object.GetComponent<Engine::Slider>() != nullptr;
    if (child.starts_with("Go_")) return true;  // a plain object
    return false;
}

// Climbs from the object's parent, so an object does not count as below itself, and stops with
// false when the parents run out.
bool IsBelow(const Engine::SceneObject& object, const Engine::SceneObject& root)
{
    for (const Engine::SceneObject* up = object.Parent(); up != nullptr; up = up->Parent())
        if (up == &root) return true;
    return false;
}

// The windows stay open together while the loop runs, and some share child names: Img_bg is in
// three of them, and so is Txt_title. The name check alone would accept a field bound to another
// window's child, so each object must also lie below its own window's root.
TEST_F(StartWindowsTest, EachWindowOpensByTypeFromItsShippedTemplateWithEveryChildBoundByName)
{
    ASSERT_NE(Boot(), nullptr);
    // One count per entry of WindowNames, in the same order. Without it an empty list from
    // BoundChildren would skip the inner loop and pass unnoticed.
    const std::size_t expected[] = {5, 5, 1, 9, 3, 7};
    for (std::size_t i = 0; i < std::size(WindowNames); ++i) {
        const std::string name = WindowNames[i];
        UIWindowBase* window = OpenByType(name);
        ASSERT_NE(window, nullptr) << name;
        EXPECT_EQ(window->sceneObject().name(), name);
        EXPECT_EQ(UIManager::GetUI(name), window);
        const Bound bound = BoundChildren(window);
        EXPECT_EQ(bound.size(), expected[i]) << name;
        for (const auto& [child, object] : bound) {
            ASSERT_NE(object, nullptr) << name << " " << child;
            EXPECT_EQ(object->name(), child) << name;
            EXPECT_TRUE(HasKindOfName(child, *object)) << name << " " << child;
            EXPECT_TRUE(IsBelow(*object, window->sceneObject())) << name << " " << child;
        }
    }
    // The view windows are shown by the view on their own root.
    for (const char* name : {"MainWindow", "UserPrivacyAgreeWindow", "XieyiWindow", "WebBroserWindow"}) {
        auto* view = dynamic_cast<Framework::UI::UIViewWindowBase*>(UIManager::GetUI(name));
        ASSERT_NE(view, nullptr) << name;
        EXPECT_TRUE(view->isViewWindow) << name;
    }
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// Each case edits its own copy of the template source, builds an object from it without the window
// manager, and calls InitWindow directly so that the binding's exception reaches the test.
TEST_F(StartWindowsTest, ATemplateWithoutAChildFailsTheBindingNamingTheWindowAndTheChild)
{
    ASSERT_NE(Boot(), nullptr);
    // The last listed child of each window left out of its template's list.
    const std::pair<const char*, const char*> cases[] = {{"CompanyLogoWindow", "Txt_logo"},
                                                         {"CheckVersionWindow", "Txt_tips"},
                                                         {"MainWindow", "Btn_Download"},
                                                         {"UserPrivacyAgreeWindow", "Txt_topContent"},
                                                         {"XieyiWindow", "Btn_close"},
                                                         {"WebBroserWindow", "Txt_title"}};
    for (const auto& [name, child] : cases) {
        nlohmann::json source = TemplateSource(name);
        ASSERT_FALSE(source.is_discarded()) << name;
        // The window component is expected second in the list of components. On a non-const value,
        // operator[] adds a null for a missing key instead of throwing, so a template laid out
        // differently is caught by the array check that follows.
        auto& list = source["components"][1]["m_objectList"];
        ASSERT_TRUE(list.is_array()) << name;
        // Only the list entry goes; the child object itself stays in the template. The names in
        // `cases` follow the order of this list, not that of BoundChildren: for XieyiWindow the
        // last entry is Btn_close, although Txt_title comes last there. Reordering a template's
        // list therefore means changing its case.
        list.erase(list.size() - 1);
        std::string error;
        auto made = Engine::SceneObjectTemplate::FromJson(name, source.dump(), error);
        ASSERT_NE(made, nullptr) << error;
        Engine::SceneObject* object = made->Instantiate();
        ASSERT_NE(object, nullptr) << name;
        // The lookup by base class finds the concrete window, so one loop serves every type.
        auto* window = object->GetComponent<UIWindowBase>();
        ASSERT_NE(window, nullptr) << name;
        try {
            window->InitWindow(0);
            // Reached only if the binding did not throw. An exception of a type not derived from
            // the one caught below leaves the test body and fails it too.
            ADD_FAILURE() << name << " bound without " << child;
        } catch (const Framework::QuillborneFrameworkException& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(name), std::string::npos) << what;
            EXPECT_NE(what.find(child), std::string::npos) << what;
        }
    }
}

}  // namespace
}  // namespace Quillborne::App::Testing
