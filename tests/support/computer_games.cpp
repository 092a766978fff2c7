// Whole games of two computer players on the headless host, and a player's view.
#include "support/computer_games.h"

#include <utility>

#include "computer/computer_player.h"
#include "computer/sight.h"
#include "frame/startup.h"
#include "platform/failure.h"
#include "support/test_host.h"

namespace zf::test {

ComputerGame playComputers(std::uint64_t polls, ComputerLevel one, ComputerLevel two,
                           std::shared_ptr<KeySource> onlooker, Game*& game) {
  TempFolder folder;
  HeadlessOptions o;
  o.gameFolder = folder.path();
  o.programFolder = folder.path();
  o.polls = polls;
  auto a = std::make_shared<ComputerPlayer>(1, one, true, 3);
  auto b = std::make_shared<ComputerPlayer>(2, two);
  o.sources = {a, b, std::move(onlooker)};
  HeadlessHost host(std::move(o));
  Machine machine(host);
  Game g(machine);
  game = &g;
  a->watch(g);
  b->watch(g);
  try {
    startUp(g);
  } catch (const HostEndsRun&) {
  } catch (const zf::ProgramRun&) {  // the program the game runs next (zf::test has its own)
  }
  game = nullptr;
  ComputerGame played;
  played.looks[1] = a->looks();
  played.looks[2] = b->looks();
  played.polled = host.polls();
  return played;
}

computer::View viewOf(const Game& g, int company, const computer::Recollection& seen) {
  computer::View v = computer::buildView(g.m.screen, computer::sightOf(g, company), company);
  computer::recall(v, seen);
  return v;
}

}  // namespace zf::test
