// The join code and what keeps strangers out: codes made and read, the proofs of both
// sides, the seal that refuses a message changed, replayed, dropped or reordered on the way,
// and the handshake's refusal of a wrong code and of a build whose arithmetic differs.
#include <gtest/gtest.h>

#include <future>
#include <set>

#include "host/sources/net/arithmetic_fingerprint.h"
#include "host/sources/net/handshake.h"
#include "host/sources/net/join_code.h"
#include "host/sources/net/message.h"

namespace zf::net {
namespace {

using std::chrono::milliseconds;

// Each code has to survive a round trip: normalJoinCode takes the dash out, shownJoinCode puts it
// back, and the result must equal what newJoinCode made. A fresh code holding a character that
// reading replaces, such as the letter O read as 0, would come back different and fail here.
TEST(NetJoinCode, FreshCodesAreThreeAndThreeOfTheAlphabetAndDiffer) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string code = newJoinCode();
    ASSERT_EQ(code.size(), 7u) << code;
    EXPECT_EQ(code[3], '-') << code;
    const auto normal = normalJoinCode(code);
    ASSERT_TRUE(normal) << code;
    EXPECT_EQ(shownJoinCode(*normal), code);
    seen.insert(code);
  }
  // 30 bits each: 200 codes that repeat would mean no random source at all.
  EXPECT_GT(seen.size(), 195u);
}

TEST(NetJoinCode, TypedCodesAreReadAsPeopleTypeThem) {
  struct Case {
    const char* typed;
    const char* normal;  // nullptr: refused
  };
  // The refused ones each break one rule: "7KQ-M3" leaves five characters and "7KQ-M3XY" seven
  // where six are needed, "7KU-M3X" has the right length but a U, and "7KQ_M3X" is parted by an
  // underscore.
  for (const Case& c :
       {Case{"7KQ-M3X", "7KQM3X"}, Case{"7kq m3x", "7KQM3X"}, Case{"oil-ABC", "011ABC"},
        Case{"7KQM3X", "7KQM3X"}, Case{"7KQ-M3", nullptr}, Case{"7KQ-M3XY", nullptr},
        Case{"7KU-M3X", nullptr}, Case{"", nullptr}, Case{"7KQ_M3X", nullptr}}) {
    const auto got = normalJoinCode(c.typed);
    if (c.normal) {
      ASSERT_TRUE(got) << c.typed;
      EXPECT_EQ(*got, c.normal) << c.typed;
    } else {
      EXPECT_FALSE(got) << c.typed << " read as " << got.value_or("");
    }
  }
}

TEST(NetSeal, ProofsHoldOnlyForTheSameCodeNoncesAndSide) {
  const std::string host = freshNonce(), join = freshNonce();
  // Equal nonces would make the swapped pair below the same keys again, and its refusal could not
  // be expected.
  ASSERT_NE(host, join);
  const SessionKeys keys("7KQM3X", host, join);
  EXPECT_TRUE(keys.proofHolds(2, keys.proof(2)));
  EXPECT_FALSE(keys.proofHolds(1, keys.proof(2)));  // a joiner's proof echoed back
  // From here one input changes at a time: the code's last character, then the order of the
  // nonces, then one nonce alone.
  EXPECT_FALSE(SessionKeys("7KQM3Y", host, join).proofHolds(2, keys.proof(2)));
  EXPECT_FALSE(SessionKeys("7KQM3X", join, host).proofHolds(2, keys.proof(2)));
  EXPECT_FALSE(SessionKeys("7KQM3X", host, freshNonce()).proofHolds(2, keys.proof(2)));
  // Proofs travel before either side has set up its seal, so the code must not be readable in
  // their bytes.
  EXPECT_EQ(keys.proof(2).find("7KQM3X"), std::string::npos);
}

// Three sealed messages of the joiner as they leave it.
std::vector<std::string> sealedStream(const SessionKeys& keys) {
  // One seal tags all three in order, because a tag depends on the message's place in the stream
  // as well as on its bytes.
  MessageSeal seal = keys.sealFrom(2);
  std::vector<std::string> out;
  for (const Message& m : {Message{Keys{10, {}}}, Message{DelayChange{20, 6}},
                           Message{Keys{30, {{25, Keystroke::character('8')}}}}}) {
    std::string bytes = encode(m);
    // The tag is worked out over the whole encoded message, header included, and only then put
    // behind it.
    bytes += seal.tag(bytes);
    out.push_back(bytes);
  }
  return out;
}

TEST(NetSeal, AMessageChangedReplayedDroppedOrReorderedIsRefusedAsItArrives) {
  const SessionKeys keys("7KQM3X", freshNonce(), freshNonce());
  const auto sent = sealedStream(keys);
  auto receive = [&](const std::string& bytes, MessageSeal seal) {
    Decoder d;
    d.sealWith(seal);
    d.feed(bytes);
    int taken = 0;
    while (d.next()) {
      ++taken;
    }
    return taken;
  };
  // The untouched stream must give all three messages, otherwise the refusals below could come
  // from a wrong setup.
  EXPECT_EQ(receive(sent[0] + sent[1] + sent[2], keys.sealFrom(2)), 3);
  std::string changed = sent[0] + sent[1] + sent[2];
  // Flipping a bit past the five header bytes leaves the length alone, so the stream is still cut
  // into the same messages.
  changed[sent[0].size() + 12] ^= 1;  // the delay of the second
  struct Case {
    const char* name;
    std::string bytes;
    MessageSeal seal;
  };
  // A replayed or dropped message fails at the second place, where the tag belongs to place one or
  // three; the reordered pair fails at once. The last two cases are whole, but read with the keys
  // of side 1 or of other nonces.
  for (const Case& c : {Case{"changed", changed, keys.sealFrom(2)},
                        Case{"replayed", sent[0] + sent[0], keys.sealFrom(2)},
                        Case{"dropped", sent[0] + sent[2], keys.sealFrom(2)},
                        Case{"reordered", sent[1] + sent[0], keys.sealFrom(2)},
                        Case{"the other side's", sent[0], keys.sealFrom(1)},
                        Case{"another game's", sent[0],
                             SessionKeys("7KQM3X", freshNonce(), freshNonce()).sealFrom(2)}}) {
    Decoder d;
    d.sealWith(c.seal);
    d.feed(c.bytes);
    try {
      // Several cases begin with a good message, so reading goes on until the decoder throws.
      while (d.next()) {
      }
      ADD_FAILURE() << c.name << " was taken";
    } catch (const ProtocolError& e) {
      EXPECT_NE(std::string(e.what()).find("seal is wrong"), std::string::npos) << e.what();
    }
  }
}

// No constant is expected for the value: it must only be other than zero and agree between the
// calls.
TEST(NetFingerprint, TheFixedRunGivesOneFingerprintEveryTime) {
  const std::uint64_t once = arithmeticFingerprint();
  EXPECT_NE(once, 0u);
  EXPECT_EQ(runArithmeticFingerprint(), once);
  EXPECT_EQ(arithmeticFingerprint(), once);
}

// What each side of a handshake ended with. An empty error means it went through, and the flags
// tell a WrongCode from other failures.
struct Shake {
  std::string hostError, joinError;
  bool hostWrongCode = false, joinWrongCode = false;
};

// One handshake on loopback between two identities and two codes.
Shake shake(const Identity& host, const std::string& hostCode, const Identity& join,
            const std::string& joinCode) {
  Listener listener = Listener::open(std::string("127.0.0.1"), 0);
  const std::uint16_t port = listener.port();
  Shake out;
  // The launch must be async: a deferred host would first run at hosting.get(), while the joiner's
  // handshake is already waiting for its answers.
  auto hosting = std::async(std::launch::async, [&] {
    auto c = listener.accept(milliseconds(5000));
    if (!c) {
      out.hostError = "no joiner";
      return;
    }
    Link link(std::move(*c));
    try {
      hostHandshake(link, host, hostCode);
    } catch (const WrongCode& e) {
      out.hostWrongCode = true;
      out.hostError = e.what();
      refuseWrongCode(link);
    } catch (const std::runtime_error& e) {
      out.hostError = e.what();
    }
  });
  // Should this throw, the future's destructor still waits for the host's thread, so the locals
  // that thread refers to outlive it.
  Link link(Connection::connectTo({"127.0.0.1", port}, milliseconds(5000)));
  try {
    joinHandshake(link, join, joinCode);
  } catch (const WrongCode& e) {
    out.joinWrongCode = true;
    out.joinError = e.what();
  } catch (const std::runtime_error& e) {
    out.joinError = e.what();
  }
  // The host's thread writes its half of `out`, so it must have ended before the result is
  // returned.
  hosting.get();
  return out;
}

TEST(NetHandshake, TheRightCodePlaysAWrongOneIsToldSo) {
  // Both sides share one identity, which leaves the code as the only thing that can differ.
  const Identity self{"test", 7, 99};
  const Shake right = shake(self, "7KQM3X", self, "7KQM3X");
  EXPECT_EQ(right.hostError, "");
  EXPECT_EQ(right.joinError, "");
  const Shake wrong = shake(self, "7KQM3X", self, "7KQM3Y");
  EXPECT_TRUE(wrong.hostWrongCode) << wrong.hostError;
  EXPECT_TRUE(wrong.joinWrongCode) << wrong.joinError;
  EXPECT_EQ(wrong.joinError, "wrong code");
}

TEST(NetHandshake, APeerWhoseArithmeticDiffersIsRefusedBeforePlay) {
  const Identity self{"test", 7, arithmeticFingerprint()};
  Identity other = self;
  // One flipped bit is enough to differ, and as the codes match, the refusal must come from the
  // arithmetic. Each side takes a turn at being the odd one, and both must give the reason.
  other.arithmetic ^= 1;
  for (const bool hostDiffers : {false, true}) {
    const Shake s = hostDiffers ? shake(other, "7KQM3X", self, "7KQM3X")
                                : shake(self, "7KQM3X", other, "7KQM3X");
    for (const std::string& error : {s.hostError, s.joinError}) {
      EXPECT_NE(error.find("round real numbers differently"), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace zf::net
