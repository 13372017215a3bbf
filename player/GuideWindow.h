// The player's guide window: the window the guide opens under the template name "GuideWindow",
// with the mask, the default tip, the custom tip texts and the hand hints of the template. The
// sample guide table writes its tips as language keys ("Lan_Guide_Welcome"): they are shown
// in the current language.
#pragma once

#include "ui/guide/GuideWindowBase.h"

#include <string>
#include <vector>

namespace Quillborne::Player {

class GuideWindow final : public Framework::UI::GuideWindowBase {
public:
    // Makes the template's component name "GuideWindow" build this class; calling again is harmless.
    static void Register();

    void ShowDefaultTips(const std::string& defaultContent, const Engine::Vector3& decaultPos) override;
    void ShowCustomTips(const std::vector<std::string>& textObjects, const std::vector<std::string>& textContents) override;

    // The default tip shown last, in the language it was shown in.
    const std::string& LastTip() const { return m_lastTip; }

    // A language key's text in the current language; any other text as it is.
    static std::string Translate(const std::string& text);

private:
    std::string m_lastTip;
};

}  // namespace Quillborne::Player
