// A stand-in for the online services behind the shell windows: each call is noted as one line
// ("OpenUrlInternal(<address>,0,0,1080,1920)", "CloseUrlInternal", ...), the user state answers
// what the test sets, and the page open answers `openAnswer`. Installed for its lifetime; the
// services that were installed before come back when it goes.
#pragma once

#include "app/window/ShellServices.h"

#include <sstream>
#include <utility>
#include <string>
#include <vector>

namespace Quillborne::App::Testing {

class RecordingShellServices final : public ShellServices {
public:
    RecordingShellServices() : m_previous(ShellServices::Current()) { ShellServices::Install(this); }
    ~RecordingShellServices() override { ShellServices::Install(m_previous); }
    RecordingShellServices(const RecordingShellServices&) = delete;
    RecordingShellServices& operator=(const RecordingShellServices&) = delete;

    bool OpenUrlInternal(const std::string& address, float x, float y, float width, float height) override
    {
        std::ostringstream line;
        line << "OpenUrlInternal(" << address << "," << x << "," << y << "," << width << "," << height << ")";
        calls.push_back(line.str());
        return openAnswer;
    }
    void CloseUrlInternal() override { calls.emplace_back("CloseUrlInternal"); }
    void TempHide() override { calls.emplace_back("TempHide"); }
    void TempShow() override { calls.emplace_back("TempShow"); }
    void OpenYinsi() override { calls.emplace_back("OpenYinsi"); }
    void OpenYonghu() override { calls.emplace_back("OpenYonghu"); }
    void SendGameRankUserRequest() override { calls.emplace_back("SendGameRankUserRequest"); }
    std::string GetOpenUid() const override { return openUid; }
    std::string GetNickName() const override { return nickName; }
    int IsOpenFullModule() const override { return openFullModule; }
    bool IsLogin() const override { return login; }

    // The calls since the last take.
    std::vector<std::string> Take() { return std::exchange(calls, {}); }

    std::vector<std::string> calls;
    bool openAnswer = true;
    std::string openUid;
    std::string nickName;
    int openFullModule = 0;
    bool login = false;

private:
    ShellServices* m_previous;
};

}  // namespace Quillborne::App::Testing
