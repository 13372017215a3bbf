// The start-up component of the first scene: hands its settings to the asset manager, starts
// the manager and loads the first real scene (the splash scene, or the launch scene).
#pragma once

#include "assets/download/VerifyBy.h"
#include "platform/engine/Component.h"

#include <string>
#include <vector>

namespace Quillborne::Framework::Assets {

class Initializer : public Engine::Component {
public:
    bool splash = false;
    // Kept for the content that sets it; logging is not switched here.
    bool loggable = false;
    VerifyBy verifyBy = VerifyBy::CRC;
    std::string downloadURL;
    bool development = false;
    bool dontDestroyOnLoad = true;
    std::string launchScene;
    std::vector<std::string> searchPaths;
    std::vector<std::string> patches4Init;
    bool updateAll = false;

    // Runs inside the editor before the scene starts: manifest and assets from the editor's hooks.
    void EditorInit();

protected:
    void Start() override;
};

}  // namespace Quillborne::Framework::Assets
