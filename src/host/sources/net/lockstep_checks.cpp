// The network game's checks and endings: the two games compared at every week end, the lost
// peer, and the goodbye.

#include "frame/state_json.h"
#include "host/sources/net/gallery.h"
#include "host/sources/net/handshake.h"
#include "host/sources/net/lockstep_source.h"
#include "host/sources/net/write_whole.h"
#include "platform/failure.h"

namespace zf::net {
namespace {

using std::chrono::milliseconds;

constexpr milliseconds kStateWait(3000);

const char* roleName(int company) { return company == 1 ? "host" : "joiner"; }

}  // namespace

void LockstepSource::checkWeek(std::uint64_t poll) {
  const std::int16_t week = game_->s.weekNumber;
  if (week == lastWeek_) {
    return;
  }
  lastWeek_ = week;
  WeekRecord record{static_cast<std::uint32_t>(static_cast<std::uint16_t>(week)), 0,
                    stateJson(game_->s)};
  record.hash = hashBytes(record.json);
  if (!lost_) {
    try {
      link_.send(WeekHash{record.week, poll, record.hash});
    } catch (const LinkLost& e) {
      linkEnded(e.what());
    }
  }
  if (options_.gallery) {
    options_.gallery->weekHash(WeekHash{record.week, poll, record.hash});
  }
  myWeeks_[poll] = std::move(record);
  compareWeeks();
}

void LockstepSource::compareWeeks() {
  if (lost_) {
    return;  // the computer plays the other company: there is no other game to differ from
  }
  for (auto it = peerWeeks_.begin(); it != peerWeeks_.end() && !mismatch_;) {
    const auto mine = myWeeks_.find(it->first);
    if (mine == myWeeks_.end()) {
      // Polls before this one have had their week check here.
      if (it->first < poll_) {
        mismatch_ = "the other machine's week " + std::to_string(it->second.week) +
                    " ended at poll " + std::to_string(it->first) + ", this one's did not";
        mismatchPoll_ = 0;  // the report is named by this machine's own poll
      }
      ++it;
      continue;
    }
    if (mine->second.week != it->second.week || mine->second.hash != it->second.hash) {
      mismatch_ = "the games differ after week " + std::to_string(mine->second.week);
      mismatchPoll_ = mine->first;
      ++it;
      continue;
    }
    myWeeks_.erase(myWeeks_.begin(), std::next(mine));
    it = peerWeeks_.erase(it);
  }
  // A week end long confirmed by the other side's keys but never by a hash.
  while (myWeeks_.size() > 4) {
    myWeeks_.erase(myWeeks_.begin());
  }
}

void LockstepSource::desync(const std::string& what) {
  // This side's game at the week end that showed the difference, or as it is now.
  const auto record = myWeeks_.find(mismatchPoll_);
  const std::string last = record != myWeeks_.end() ? record->second.json : stateJson(game_->s);
  const std::uint64_t at = mismatchPoll_ > 0 ? mismatchPoll_ : poll_;
  const std::string stem = "desync-poll" + std::to_string(at) + "-";
  // A run without a folder of its own writes its reports to the system's temporary folder,
  // never into the current one.
  const auto folder =
      options_.gameFolder.empty() ? std::filesystem::temp_directory_path() : options_.gameFolder;
  const auto mineFile = folder / (stem + roleName(options_.company) + ".json");
  const auto peerFile = folder / (stem + roleName(3 - options_.company) + ".json");
  writeWhole(mineFile, last);
  std::string where = mineFile.string();
  if (!lost_ && link_.open()) {
    try {
      link_.send(StateDump{last});
      link_.flush(kStateWait);
      const auto start = std::chrono::steady_clock::now();
      while (!peerState_ && link_.open() && std::chrono::steady_clock::now() - start < kStateWait) {
        pump(milliseconds(100));
      }
    } catch (const LinkLost&) {
      // The other side's state is then missing from the report.
    }
    link_.close("the two games differ");
  }
  if (peerState_) {
    writeWhole(peerFile, *peerState_);
    where += " and " + peerFile.string();
  }
  lost_ = true;
  if (options_.notice) {
    options_.notice("the two machines' games are no longer the same (" + what +
                    "); the states are in " + where);
  }
  throw MachineFailure("The two games differ: " + what);
}

void LockstepSource::lose(const std::string& why) {
  if (lost_) {
    return;
  }
  lost_ = true;
  unsent_.clear();
  // What the lost machine said of its weeks no longer counts: its game has ended.
  peerWeeks_.clear();
  peerState_.reset();
  const int peer = 3 - options_.company;
  computer_ = std::make_unique<ComputerPlayer>(peer, ComputerLevel::kNormal, peer == 1, 1);
  if (game_) {
    computer_->watch(*game_);
  }
  if (options_.notice) {
    options_.notice("the other machine is gone (" + why + "); the computer plays company " +
                    std::to_string(peer) + " from here");
  }
}

void LockstepSource::linkEnded(const std::string& why) {
  if (!linkEnded_) {
    linkEnded_ = why;
  }
  link_.close("");
}

void LockstepSource::protocolError(const std::string& what) {
  link_.close("this machine refused " + what);
  throw LinkLost("it sent " + what);
}

void LockstepSource::finish(const std::string& why) {
  if (options_.gallery) {
    options_.gallery->ended("the game has ended");
  }
  if (lost_ || !link_.open()) {
    return;
  }
  sendKeys();
  try {
    link_.flush(milliseconds(1000));
  } catch (const LinkLost&) {
    // Gone already.
  }
  link_.close(why);
  lost_ = true;
}

}  // namespace zf::net
