// A component for engine tests that writes every hook it receives into a journal and can
// run an action at chosen hooks.
#pragma once

#include "platform/engine/Component.h"

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

class Recorder : public Engine::Component {
public:
    using Actions = std::map<std::string, std::function<void(Recorder&)>>;

    // The journal must outlive the component (the world destroys it at tear-down).
    Recorder(std::vector<std::string>& journal, std::string tag, Actions actions = {})
        : m_journal(journal), m_tag(std::move(tag)), m_actions(std::move(actions))
    {
    }

    const std::string& tag() const { return m_tag; }

protected:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnGUI() override { Note("OnGUI"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause(true)" : "Pause(false)"); }
    void OnApplicationFocus(bool focused) override { Note(focused ? "Focus(true)" : "Focus(false)"); }
    void OnApplicationQuit() override { Note("Quit"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

private:
    void Note(const std::string& hook)
    {
        m_journal.push_back(m_tag + "." + hook);
        // A copy: the action may destroy this component, and with it the map.
        if (auto action = m_actions.find(hook); action != m_actions.end()) {
            auto run = action->second;
            run(*this);
        }
    }

    std::vector<std::string>& m_journal;
    std::string m_tag;
    Actions m_actions;
};
