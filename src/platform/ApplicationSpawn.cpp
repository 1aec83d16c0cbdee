#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/Application.h"
#include "platform/Log.h"

extern char** environ;

namespace engine {

Application::~Application() { ReapChildren(); }

// The link goes to the opener as one argument of an argument list; no shell
// ever sees it, so quotes, ';' or '$(...)' in a link are plain characters.
bool Application::Spawn(const std::string& url) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The headless driver may read its script from stdin; the opener must not
    // consume it.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    std::vector<char> program(opener_.begin(), opener_.end());
    program.push_back('\0');
    std::vector<char> link(url.begin(), url.end());
    link.push_back('\0');
    char* argv[] = {program.data(), link.data(), nullptr};
    pid_t pid = 0;
    int error = posix_spawnp(&pid, program.data(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        Log::Error(kOpenFailedLine);
        Log::Info("Application: " + opener_ + ": " + std::strerror(error));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void Application::ReapChildren() {
    std::erase_if(children_, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace engine
