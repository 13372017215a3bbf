// First cut: binds and answers every request with an empty success; the checks follow.
#include "sim/GameServerSim.h"

#include <httplib.h>

#include <stdexcept>
#include <thread>

namespace Quillborne::Sim {

struct GameServerSim::Impl {
  SimOptions options;
  std::unique_ptr<httplib::Server> server;
  std::thread thread;
  int port = 0;
};

GameServerSim::GameServerSim(SimOptions options) : m_Impl(std::make_unique<Impl>()) {
  m_Impl->options = std::move(options);
}

GameServerSim::~GameServerSim() { Stop(); }

int GameServerSim::Start() {
  if (m_Impl->server) return m_Impl->port;
  m_Impl->server = std::make_unique<httplib::Server>();
  auto answer = [](const httplib::Request&, httplib::Response& res) {
    res.set_content(R"({"data":null,"status":1000,"desc":""})", "application/json");
  };
  m_Impl->server->Get(".*", answer);
  m_Impl->server->Post(".*", answer);
  const int port = m_Impl->options.port == 0
                       ? m_Impl->server->bind_to_any_port("127.0.0.1")
                       : (m_Impl->server->bind_to_port("127.0.0.1", m_Impl->options.port) ? m_Impl->options.port : -1);
  if (port <= 0) {
    m_Impl->server.reset();
    throw std::runtime_error("quillborne-sim: cannot bind 127.0.0.1");
  }
  m_Impl->port = port;
  m_Impl->thread = std::thread([server = m_Impl->server.get()] { server->listen_after_bind(); });
  return port;
}

void GameServerSim::Stop() {
  if (!m_Impl->server) return;
  m_Impl->server->stop();
  if (m_Impl->thread.joinable()) m_Impl->thread.join();
  m_Impl->server.reset();
}

std::string GameServerSim::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(m_Impl->port); }
int GameServerSim::Port() const { return m_Impl->port; }
void GameServerSim::SetFault(std::string_view, Fault, int, int) {}
void GameServerSim::ClearFaults() {}
void GameServerSim::ReleaseHeld() {}
int GameServerSim::HeldCount() const { return 0; }
void GameServerSim::SetReplyData(std::string_view, std::string_view) {}
std::vector<JournalEntry> GameServerSim::Journal() const { return {}; }
bool GameServerSim::Clean() const { return true; }
void GameServerSim::Reset() {}

const std::vector<std::string>& GameServerSim::Families() {
  static const std::vector<std::string> names;
  return names;
}

std::string_view FaultKindName(FaultKind) { return "None"; }
bool ParseFaultKind(std::string_view, FaultKind& kind) {
  kind = FaultKind::None;
  return false;
}

}  // namespace Quillborne::Sim
