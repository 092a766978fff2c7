// The window while a network game connects: the waiting page, the title, the wait.
#include "host/sdl/sdl_net_wait.h"

#include <atomic>
#include <future>
#include <mutex>

#include "host/present/waiting_screen.h"
#include "platform/keyboard.h"

namespace zf {

std::shared_ptr<net::LockstepSource> connectInWindow(SdlHost& window, net::NetPlayOptions n) {
  struct Shown {
    std::mutex mutex;
    std::vector<std::string> lines;
    std::string title;
    std::string lastNotice;
    bool changed = true;
  };
  auto shown = std::make_shared<Shown>();
  shown->lines = {n.hostPort ? "Opening the game to a joiner." : "Joining " + *n.join + "."};
  shown->title = n.hostPort ? "hosting a network game" : "joining " + *n.join;
  n.waiting = [shown](const std::string& code, const std::string& command) {
    std::lock_guard lock(shown->mutex);
    shown->lines = {"Waiting for the other player.", "The join code is " + code + ".",
                    "The other player types:", command};
    shown->title = "join code " + code + ": " + command;
    shown->lastNotice.clear();  // the terminal's own word of the same
    shown->changed = true;
  };
  // What the terminal is told while waiting (a joiner turned away) shows under the code.
  n.notice = [shown, terminal = n.notice](const std::string& text) {
    if (terminal) {
      terminal(text);
    }
    std::lock_guard lock(shown->mutex);
    shown->lastNotice = text;
    shown->changed = true;
  };
  std::atomic<bool> stop{false};
  n.stop = &stop;
  auto started = std::async(std::launch::async, [n = std::move(n)]() mutable {
    return net::startNetworkGame(std::move(n));
  });
  Screen page;
  const auto ready = [&] {
    {
      std::lock_guard lock(shown->mutex);
      if (shown->changed) {
        shown->changed = false;
        std::vector<std::string> lines = shown->lines;
        if (!shown->lastNotice.empty()) {
          lines.push_back(shown->lastNotice);
        }
        drawWaitingPage(page, lines);
        window.showNotice(shown->title);
      }
    }
    return started.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  };
  // Until the game attaches its own, the window shows the page and its keyboard takes
  // nothing: the person's keys go to the network game's capture, which has no game yet.
  Keyboard idle(window);
  window.attach(page, idle);
  try {
    while (!ready()) {
      window.waitUntil(window.now() + kPitHz / 20, false);
    }
    window.waitingForPeer(false);  // the title no longer tells the code
  } catch (const HostEndsRun&) {
    stop = true;
    try {
      started.get();
    } catch (const std::exception&) {
      // The wait ended as the window closed.
    }
    throw;
  }
  return started.get();
}

}  // namespace zf
