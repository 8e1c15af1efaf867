#include "archivers/lzh/LzhEncoder.h"

#include "tests/archivers/ArchiverTestData.h"

#include <gtest/gtest.h>
#include <lha_decoder.h>

#include <cstring>
#include <string>

namespace {

std::string Encode(const std::string& method, const std::string& data, std::size_t piece)
{
    std::unique_ptr<zqarc::LzhEncoder> encoder = zqarc::LzhEncoder::Create(method);
    std::string out;
    for (std::size_t at = 0; at < data.size(); at += piece) {
        const std::size_t take = std::min(piece, data.size() - at);
        encoder->Feed(reinterpret_cast<const std::uint8_t*>(data.data() + at), take);
        out += encoder->Output();
        encoder->Output().clear();
    }
    encoder->Finish();
    return out + encoder->Output();
}

struct Stream {
    const std::string* bytes;
    std::size_t at = 0;
};

std::size_t ReadStream(void* buffer, std::size_t size, void* data)
{
    auto* stream = static_cast<Stream*>(data);
    const std::size_t take = std::min(size, stream->bytes->size() - stream->at);
    std::memcpy(buffer, stream->bytes->data() + stream->at, take);
    stream->at += take;
    return take;
}

// Decodes with liblhasa: an implementation that is not ours.
std::string DecodeWithLhasa(const std::string& method, const std::string& compressed, std::size_t length)
{
    std::string name = method;
    LHADecoderType* type = lha_decoder_for_name(name.data());
    if (type == nullptr)
        return "<no decoder>";
    Stream stream {&compressed};
    LHADecoder* decoder = lha_decoder_new(type, ReadStream, &stream, length);
    std::string out;
    char buffer[8192];
    for (;;) {
        const std::size_t got = lha_decoder_read(decoder, reinterpret_cast<std::uint8_t*>(buffer), sizeof buffer);
        if (got == 0)
            break;
        out.append(buffer, got);
    }
    lha_decoder_free(decoder);
    return out;
}

struct Sample {
    const char* what;
    std::string data;
};

std::vector<Sample> Samples()
{
    return {
        {"empty", ""},
        {"one byte", "x"},
        {"three equal bytes", "aaa"},
        {"one byte repeated", std::string(100000, 'z')},
        {"random", zqarctest::RandomBytes(70000)},
        {"text, larger than every window", zqarctest::TextLike(300000)},
        {"text and random mixed", zqarctest::TextLike(40000) + zqarctest::RandomBytes(30000, 3) + zqarctest::TextLike(40000, 9)},
    };
}

}  // namespace

TEST(LzhEncoderTest, EveryMethodDecodesBackWithLiblhasa)
{
    for (const char* method : {"-lh1-", "-lh5-", "-lh6-", "-lh7-"}) {
        for (const Sample& sample : Samples()) {
            SCOPED_TRACE(std::string(method) + ": " + sample.what);
            // Pieces of odd sizes cross every internal buffer boundary.
            const std::string compressed = Encode(method, sample.data, 4093);
            EXPECT_EQ(DecodeWithLhasa(method, compressed, sample.data.size()), sample.data);
        }
    }
}

TEST(LzhEncoderTest, CompressesRepetitiveDataAndNeverGrowsRandomDataMuch)
{
    const std::string text = zqarctest::TextLike(200000);
    const std::string random = zqarctest::RandomBytes(100000);
    for (const char* method : {"-lh1-", "-lh5-", "-lh6-", "-lh7-"}) {
        SCOPED_TRACE(method);
        EXPECT_LT(Encode(method, text, 65536).size(), text.size() / 3);
        EXPECT_LT(Encode(method, random, 65536).size(), random.size() + random.size() / 8);
    }
}

TEST(LzhEncoderTest, OnlyTheCompressingMethodsHaveEncoders)
{
    EXPECT_EQ(zqarc::LzhEncoder::Create("-lh0-"), nullptr);
    EXPECT_EQ(zqarc::LzhEncoder::Create("-lzs-"), nullptr);
    EXPECT_NE(zqarc::LzhEncoder::Create("-lh7-"), nullptr);
}
