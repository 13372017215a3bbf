// quillborne-sim: the loopback game server as a process of its own, for `make run` and for
// trying the client by hand. Serves until SIGTERM or SIGINT, then prints a journal summary.
#include "sim/GameServerSim.h"
#include "sim/SimScenario.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

using namespace Quillborne::Sim;

// Printed to standard output with exit status 0 for --help, and to standard error with status 2
// for an unknown option.
constexpr const char* kHelp = R"(usage: quillborne-sim [options]
  --port N          port on 127.0.0.1 (0, the default: a free port)
  --port-file F     write the port to F (atomically: a temporary file renamed into place)
  --scenario S      a JSON file of faults applied at start, either an array of rules or
                    {"faults": [rules...]}; a rule is
                    {"family": "UserInfo" | "*", "kind": "Http500", "nth": 0, "times": -1,
                     "delayMs": 0, "status": 1004}
                    kinds: Slow Hold Http500 Http404 Http304Empty Garbage TruncatedJson
                    WrongKindJson WrongSignature DropConnection CutBody Status; nth counts the
                    family's requests from 1 (0: from the first), times -1 means every one
  --static DIR      serve the files of DIR under "/" (server manifest, bundles)
  --settings FILE   the build-settings JSON with AppKey, AppSecret and RemoteConfigSign (default:
                    $QUILLBORNE_BUILD_SETTINGS, else the source tree's data/build-settings.json)
  --tls-cert FILE --tls-key FILE
                    serve https with this PEM certificate and key
The remote configuration route GET /pellam/api/app/config/v2/{AppKey}/base/prod/ answers the
items APPSTORE_URL_CODE and IsOpenFullModule; both are also fault families.
Control routes (loopback peers only): GET /__sim/journal, POST /__sim/fault (one rule),
POST /__sim/release, POST /__sim/reset.
)";

// Whoever waits for the port file sees either no new file or the whole number, because the text
// goes to path + ".tmp" first and the rename then puts it in place in one step. The temporary name
// is in the same folder, so the rename stays within one file system. False means that the write or
// the rename failed.
bool WritePortFile(const std::string& path, int port)
{
    const std::string temporary = path + ".tmp";
    {
        // The inner scope closes the stream before the rename, so the buffered digits are in the
        // file when it gets its final name.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!(out << port << '\n')) return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
}

// Returns the exit status, so that main can report and leave in one statement.
int Fail(const std::string& message)
{
    std::cerr << "quillborne-sim: " << message << '\n';
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    SimOptions options;
    std::string portFile, scenario, settings, certFile, keyFile;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the argument after the option and moves i past it, so that the loop does not read
        // the value as an option. It is false when the option is the last argument.
        const auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string text;
        // Answered inside the loop, so help needs no settings file and no later argument is looked
        // at.
        if (arg == "--help" || arg == "-h") {
            std::cout << kHelp;
            return 0;
        } else if (arg == "--port") {
            if (!value(text)) return Fail("--port needs a number");
            char* end = nullptr;
            const long port = std::strtol(text.c_str(), &end, 10);
            // Refuses text without digits (end did not move), trailing text such as "80x", and
            // numbers outside the range. A number too large for long comes back as LONG_MAX or
            // LONG_MIN and fails the same range test.
            if (end == text.c_str() || *end != '\0' || port < 0 || port > 65535)
                return Fail("--port needs a number from 0 to 65535");
            options.port = static_cast<int>(port);
        } else if (arg == "--port-file") {
            if (!value(portFile)) return Fail("--port-file needs a path");
        } else if (arg == "--scenario") {
            if (!value(scenario)) return Fail("--scenario needs a path");
        } else if (arg == "--static") {
            if (!value(text)) return Fail("--static needs a folder");
            options.staticRoot = text;
        } else if (arg == "--settings") {
            if (!value(settings)) return Fail("--settings needs a path");
        } else if (arg == "--tls-cert") {
            if (!value(certFile)) return Fail("--tls-cert needs a path");
        } else if (arg == "--tls-key") {
            if (!value(keyFile)) return Fail("--tls-key needs a path");
        } else {
            std::cerr << kHelp;
            return Fail("unknown option " + arg);
        }
    }
    // The option wins over the environment, and the environment over the built-in path. A variable
    // that is set but empty counts as not set.
    if (settings.empty()) {
        const char* fromEnvironment = std::getenv("QUILLBORNE_BUILD_SETTINGS");
        settings =
            fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : QUILL_SIM_DEFAULT_SETTINGS;
    }
    std::string error;
    if (!ReadBuildSettings(settings, options.appKey, options.appSecret, error, &options.remoteConfigSign,
                           &options.desFieldKey))
        return Fail(error);
    // True when just one of the two is given. With neither, both PEM texts stay empty.
    if (certFile.empty() != keyFile.empty()) return Fail("--tls-cert and --tls-key go together");
    if (!certFile.empty() && (!ReadTextFile(certFile, options.certificatePem) || !ReadTextFile(keyFile, options.keyPem)))
        return Fail("cannot read the TLS certificate or key");
    std::vector<FaultRule> rules;
    // Parsed before the server is made, so a bad scenario ends the program with status 2 before a
    // port is opened.
    if (!scenario.empty()) {
        std::string text;
        if (!ReadTextFile(scenario, text)) return Fail("cannot read scenario " + scenario);
        if (!ParseScenario(text, rules, error)) return Fail("scenario " + scenario + ": " + error);
    }

    // Block the stop signals before any thread starts, so that only sigwait below takes them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // A new thread inherits the signal mask of its maker, hence the place ahead of the server. A
    // stop signal that comes before sigwait stays pending and is taken there, so it does not kill
    // the process without a summary.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    GameServerSim sim(options);
    // Set before Start, so that the first request already meets the faults.
    for (const auto& rule : rules) sim.SetFault(rule.family, rule.fault, rule.nth, rule.times);
    int port = 0;
    try {
        // The returned port is the one to publish, since options.port may be 0.
        port = sim.Start();
    } catch (const std::exception& e) {
        std::cerr << e.what() << '\n';  // already names the program
        return 2;
    }
    // Written after Start has returned, so a new port file also tells a waiting script that the
    // server has started.
    if (!portFile.empty() && !WritePortFile(portFile, port)) return Fail("cannot write the port file " + portFile);
    std::cout << "quillborne-sim listening on 127.0.0.1:" << port << std::endl;

    int signal = 0;
    sigwait(&stopSignals, &signal);
    // The journal is read after the stop, so the summary describes the finished run.
    sim.Stop();
    const auto journal = sim.Journal();
    std::size_t violations = 0;
    for (const auto& entry : journal) violations += entry.violation ? 1 : 0;
    std::cout << "quillborne-sim: " << journal.size() << " requests, " << violations << " violations";
    if (!options.staticRoot.empty()) {
        const auto served = sim.StaticFilesServed();
        std::cout << "; " << served.size() << " static files served";
        // Two files print as "; 2 static files served (a, b)". With none served the brackets are
        // left out.
        for (std::size_t i = 0; i < served.size(); ++i) std::cout << (i == 0 ? " (" : ", ") << served[i];
        if (!served.empty()) std::cout << ')';
    }
    std::cout << std::endl;
    return 0;
}
