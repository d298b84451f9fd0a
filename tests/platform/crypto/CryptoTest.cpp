/*
 * Checks the digests, ciphers, Base64 and random bytes against published or precomputed values,
 * and checks that malformed input is refused instead of producing bytes. Keys, inputs and expected
 * results are written as hex or plain text and turned into Bytes by the two helpers below. The
 * last tests stand outside the unnamed namespace but use the same helpers, which stay visible to
 * the end of the file.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/crypto/Aes128Cbc.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/Sha256.h"
#include "platform/crypto/TripleDes.h"

using namespace engine;

namespace {

// Reads two digits at a time. An odd last digit is dropped, so "abc" gives the single byte 0xab,
// and a pair such as "zz" makes stoi throw.
Bytes FromHex(std::string_view hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16));
  return out;
}

Bytes FromText(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

TEST(CryptoTest, Md5MatchesKnownDigests) {
  EXPECT_EQ(Md5::Digest(std::string_view("")).bytes, FromHex("d41d8cd98f00b204e9800998ecf8427e"));
  EXPECT_EQ(Md5::Digest(std::string_view("abc")).bytes, FromHex("900150983cd24fb0d6963f7d28e17f72"));
}

TEST(CryptoTest, AesCbcMatchesTheStandardVectorAndKeepsZeroPadding) {
  const Bytes key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  // The input is exactly one block and so is the expected output: a full block gets no extra block
  // of padding.
  CryptoResult block = Aes128Cbc::Encrypt(key, iv, FromHex("6bc1bee22e409f96e93d7e117393172a"));
  ASSERT_TRUE(block.ok());
  EXPECT_EQ(block.bytes, FromHex("7649abac8119b246cee98e9b12e9197d"));

  // The text has 22 bytes, so ten zero bytes bring it to two blocks, 32 bytes.
  CryptoResult padded = Aes128Cbc::Encrypt(key, iv, FromText("MThd and 21 more bytes"));
  ASSERT_TRUE(padded.ok());
  ASSERT_EQ(padded.bytes.size(), 32u);
  CryptoResult back = Aes128Cbc::Decrypt(key, iv, padded.bytes);
  ASSERT_TRUE(back.ok());
  Bytes expected = FromText("MThd and 21 more bytes");
  // Decrypt leaves the zero padding in place, because zeros cannot be told from data. A caller
  // that needs the exact length has to know it from elsewhere.
  expected.resize(32, 0);
  EXPECT_EQ(back.bytes, expected);
}

TEST(CryptoTest, AesRejectsPartialBlocksAndWrongKeys) {
  const Bytes key(16, 1), iv(16, 2);
  // Each call has one wrong size: data of 17 bytes, then a key of 15, then an initialisation
  // vector of 8, where all need blocks of 16.
  EXPECT_FALSE(Aes128Cbc::Decrypt(key, iv, Bytes(17, 0)).ok());
  EXPECT_FALSE(Aes128Cbc::Decrypt(Bytes(15, 0), iv, Bytes(16, 0)).ok());
  EXPECT_FALSE(Aes128Cbc::Encrypt(key, Bytes(8, 0), Bytes(16, 0)).ok());
}

TEST(CryptoTest, TripleDesTwoKeyEcbMatchesOpenSslAndRejectsAWrongKey) {
  const Bytes key = FromHex("00112233445566778899aabbccddeeff");
  // The blocks are 8 bytes long, so the 11 bytes of text are padded to 16. Unlike the AES
  // functions above, DecryptEcb takes the padding off again.
  CryptoResult encrypted = TripleDes::EncryptEcb(key, FromText("hello world"));
  ASSERT_TRUE(encrypted.ok());
  // openssl enc -des-ede-ecb -K 00112233445566778899aabbccddeeff
  EXPECT_EQ(encrypted.bytes, FromHex("e1e5b73537977cdf63b9dd7fc0d6ee5a"));
  EXPECT_EQ(TripleDes::DecryptEcb(key, encrypted.bytes).bytes, FromText("hello world"));
  EXPECT_FALSE(TripleDes::DecryptEcb(FromHex("ffeeddccbbaa99887766554433221100"), encrypted.bytes).ok());
  EXPECT_FALSE(TripleDes::DecryptEcb(key, Bytes(7, 0)).ok());
}

TEST(CryptoTest, Base64RoundTripsAndRejectsWhatIsNotBase64) {
  struct Case {
    std::string text;
    std::string encoded;
  };
  for (const Case& c : {Case{"", ""}, Case{"f", "Zg=="}, Case{"fo", "Zm8="}, Case{"foo", "Zm9v"},
                        Case{"foobar", "Zm9vYmFy"}}) {
    EXPECT_EQ(Base64::Encode(FromText(c.text)), c.encoded);
    EXPECT_EQ(Base64::Decode(c.encoded), FromText(c.text)) << c.encoded;
  }
  // In turn: a length that is no multiple of four, a character outside the alphabet, JSON, a
  // single digit whose 6 bits do not make a byte, and padding at the front.
  for (std::string_view bad : {"Zm9", "Zm9v!A==", "{\"a\":1}", "Z===", "=Zm9"})
    EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

TEST(CryptoTest, Base64CarriesEveryByteValueAtEveryLength) {
  // These bytes produce both '+' and '/', which pins the standard alphabet and not the URL one.
  EXPECT_EQ(Base64::Encode(Bytes{0x00, 0xff, 0xfe, 0x80}), "AP/+gA==");
  EXPECT_EQ(Base64::Encode(Bytes{0xfb, 0xff, 0xbf}), "+/+/");
  EXPECT_EQ(Base64::Decode("+/+/"), (Bytes{0xfb, 0xff, 0xbf}));
  Bytes data;
  for (int length = 0; length <= 300; ++length) {
    const std::string text = Base64::Encode(data);
    // Each started group of three bytes takes four characters: 4 bytes give 6 / 3 * 4 = 8.
    ASSERT_EQ(text.size(), (data.size() + 2) / 3 * 4);
    EXPECT_EQ(Base64::Decode(text), data) << length;
    // 37 is odd, so the low byte of this sum runs through all 256 values in any 256 steps in a
    // row. The push comes after the checks, so the first round tests empty data.
    data.push_back(static_cast<std::uint8_t>(length * 37 + 11));
  }
  // All four texts are four bytes long, so they must be refused for their characters or the place
  // of the padding, not for their length.
  for (std::string_view bad : {"Zg=A", "Zg\xc3\xa9", "Zm9\n", "Zm 9"})
    EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

}  // namespace

TEST(CryptoTest, Sha256AndHmacMatchKnownVectors) {
  EXPECT_EQ(Sha256::HexDigest(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256::HexDigest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // RFC 4231, test case 2.
  CryptoResult tag = HmacSha256::Tag(FromText("Jefe"), "what do ya want for nothing?");
  ASSERT_TRUE(tag.ok());
  EXPECT_EQ(HexEncode(tag.bytes), "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

TEST(CryptoTest, ConstantTimeEqualsComparesWholeTexts) {
  EXPECT_TRUE(ConstantTimeEquals("", ""));
  EXPECT_TRUE(ConstantTimeEquals("tag", "tag"));
  EXPECT_FALSE(ConstantTimeEquals("tag", "tab"));
  EXPECT_FALSE(ConstantTimeEquals("tag", "tag "));
  // The lengths are given because a view made from a plain literal would end at the zero byte, and
  // both sides would then be "a".
  EXPECT_FALSE(ConstantTimeEquals(std::string_view("a\0b", 3), std::string_view("a\0c", 3)));
}

TEST(CryptoTest, RandomBytesDiffer) {
  CryptoResult a = RandomBytes(32), b = RandomBytes(32);
  ASSERT_TRUE(a.ok() && b.ok());
  // Two equal draws of 32 random bytes have a chance of 1 in 2^256, so this comparison does not
  // fail by accident.
  EXPECT_EQ(a.bytes.size(), 32u);
  EXPECT_NE(a.bytes, b.bytes);
}
