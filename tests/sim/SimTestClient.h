// A raw client for the simulator's tests: signed requests built by hand (nothing of the game
// client), one valid request per family, and a per-test simulator on 127.0.0.1.
#pragma once

#include "sim/GameServerSim.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace Quillborne::Sim::Testing {

inline constexpr const char* kAppKey = "12345678";
inline constexpr const char* kAppSecret = "0123456789abcdef0123456789abcdef";
inline constexpr const char* kDesFieldKey = "k7Qm2xWp";
inline constexpr const char* kRemoteConfigSign = "abcdefghijklmnopqrst01";
// The identity number of the valid requests (sent encrypted, as the client does).
inline constexpr const char* kIdNumber = "11010519491231002X";

using Params = std::map<std::string, std::string>;

struct SimRequest {
    std::string method = "GET";
    std::string path;
    Params params;     // without app_sign: Target() adds it unless it is set
    std::string body;  // sent with contentType when not empty
    std::string contentType = "application/json";
};

// The twelve common keys with app_ts = now (UTC) for a device and an open_uid.
Params CommonParams(const std::string& deviceId = "dev-1", const std::string& openUid = "");

// Letters, digits and - _ . ~ stay; every other byte becomes upper-case %XX.
std::string Escape(const std::string& text);

// path + "?" + the signed, escaped query.
std::string Target(const SimRequest& request);

// A text encrypted as the client encrypts its fields, with kDesFieldKey.
std::string EncryptedField(const std::string& plain);

// A request the simulator accepts for the family (its keys, values and body).
SimRequest ValidRequest(const std::string& family, const Params& common = CommonParams());

httplib::Result Send(httplib::Client& client, const SimRequest& request);

// The envelope of a reply (fails the test when it is not JSON).
nlohmann::json ReplyOf(const httplib::Result& result);

// A folder of its own for one test, removed with the object.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    const std::filesystem::path& Path() const { return m_Path; }

private:
    std::filesystem::path m_Path;
};

class SimTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    httplib::Result Call(const SimRequest& request) { return Send(*client, request); }
    // Logs the device in and returns the open_uid the reply issued.
    std::string Login(const std::string& deviceId);

    std::unique_ptr<GameServerSim> sim;
    std::unique_ptr<httplib::Client> client;
};

}  // namespace Quillborne::Sim::Testing
