// Scene loading by name, single or additive, at once or over frames with held activation, and
// asynchronous unloading. Scenes come from the open bundles (their scene paths, or the names
// of those paths) or, failing that, from the scenes registered in the World.
#pragma once

#include "platform/engine/assets/FrameOperation.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AssetBundle;
class SceneObject;
class World;
struct TemplateNode;

enum class SceneLoadMode { Single = 0, Additive = 1 };

// One loaded scene. Objects made by its load belong to it; objects made later belong to the
// active scene; objects kept across loads belong to none.
struct SceneInfo {
    int handle = 0;  // 0: no scene
    std::string name;
    std::string path;  // the bundle's scene path, or the registered name
    bool IsValid() const { return handle != 0; }
};

// Loads over three frames to 0.9, then activates in a later frame once allowSceneActivation
// is set and every scene operation started before it is done (scene operations finish in
// the order they were started). isDone stays false until the scene is active.
class SceneLoadOperation : public FrameOperation {
public:
    static constexpr float LoadedProgress = 0.9f;

    bool allowSceneActivation() const { return m_allow; }
    void SetAllowSceneActivation(bool allow) { m_allow = allow; }
    const std::string& sceneName() const { return m_name; }
    SceneLoadMode mode() const { return m_mode; }
    // The loaded scene once done; invalid when the load failed.
    const SceneInfo& scene() const { return m_scene; }

    class Key {
        friend class SceneLoader;
        Key() = default;
    };
    SceneLoadOperation(Key, World* world, std::string name, SceneLoadMode mode, int ticket);
    ~SceneLoadOperation() override;

private:
    friend class SceneLoader;
    void Advance() override;
    void Fail(std::string error);

    World* m_world;
    std::string m_name;
    SceneLoadMode m_mode;
    int m_ticket;
    bool m_allow = true;
    int m_step = 0;
    std::string m_failure;  // known at the start; reported in the first frame
    std::string m_path;
    std::weak_ptr<AssetBundle> m_bundle;
    std::function<void(World&)> m_build;
    bool m_fromBundle = false;
    std::shared_ptr<const std::vector<TemplateNode>> m_content;
    SceneInfo m_scene;
};

// Unloads in the first frame in which every scene operation started before it is done.
class SceneUnloadOperation : public FrameOperation {
public:
    const std::string& sceneName() const { return m_name; }

    class Key {
        friend class SceneLoader;
        Key() = default;
    };
    SceneUnloadOperation(Key, World* world, std::string name, int handle, int ticket, std::string failure);
    ~SceneUnloadOperation() override;

private:
    void Advance() override;

    World* m_world;
    std::string m_name;
    int m_handle;
    int m_ticket;
    std::string m_failure;
};

// The engine side of scene loading (the framework's scene module builds on it). All calls
// act on the current World; without one they fail (logged). The World's own LoadScene stays
// usable: a scene it loads directly replaces the loaded list here.
class SceneLoader {
public:
    SceneLoader() = delete;

    // False (logged, nothing changed) for an unknown scene or bad scene content. Single
    // destroys every object not kept across loads first.
    static bool LoadScene(std::string_view name, SceneLoadMode mode = SceneLoadMode::Single);
    // Never null; an unknown scene, a bundle unloaded meanwhile or bad content fail the
    // operation (error(), logged) without touching the loaded scenes.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name,
                                                              SceneLoadMode mode = SceneLoadMode::Single);
    // Never null; a scene that is not loaded, or the last loaded one, fails the operation.
    // With the same scene loaded more than once, the earliest instance goes.
    static std::shared_ptr<SceneUnloadOperation> UnloadSceneAsync(std::string_view name);

    // A scene that LoadScene would find.
    static bool CanLoad(std::string_view name);
    static std::vector<SceneInfo> GetLoadedScenes();
    static int LoadedSceneCount();
    // Invalid when no scene is loaded.
    static SceneInfo GetActiveScene();
    static bool SetActiveScene(std::string_view name);
    // The first loaded scene of that name or path; invalid when none.
    static SceneInfo FindLoadedScene(std::string_view name);
    // The scene's top-level objects that are alive and not kept across loads.
    static std::vector<SceneObject*> RootObjectsOf(const SceneInfo& scene);

private:
    friend class SceneLoadOperation;
    friend class SceneUnloadOperation;
};

}  // namespace Engine
