// quillborne-sim: the loopback game server as a process of its own.
#include "sim/GameServerSim.h"

#include <iostream>

int main() {
  Quillborne::Sim::GameServerSim sim(Quillborne::Sim::SimOptions{});
  std::cout << "quillborne-sim listening on 127.0.0.1:" << sim.Start() << std::endl;
  return 0;
}
