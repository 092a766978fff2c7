// The computer player's turn before each poll. (Being written: it types nothing yet.)
#include "computer/computer_player.h"

namespace zf {

ComputerPlayer::ComputerPlayer(int company, ComputerLevel level, bool answersMenu, int menuLevel)
    : company_(company), level_(level), answersMenu_(answersMenu), menuLevel_(menuLevel) {}

void ComputerPlayer::keysBefore(std::uint64_t /*poll*/, std::vector<Keystroke>& /*out*/) {}

}  // namespace zf
