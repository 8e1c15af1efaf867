/*
 * Tests the LZH encoder by decoding its output with readers we did not write. Encode feeds data to
 * an encoder piece by piece and collects its output. DecodeWithLhasa turns a bare compressed
 * stream back into data with liblhasa's decoder. OneMemberArchive wraps a stream in a whole
 * archive, which ReadMemberWithLibarchive and ReadMemberWithLhasa read back. The tests compare
 * what comes back with the original, check compression ratios, and check which methods Create
 * accepts.
 */
#include "archivers/lzh/LzhEncoder.h"

#include "archivers/lzh/LzhCrc16.h"
#include "archivers/lzh/LzhHeader.h"
#include "tests/archivers/ArchiverTestData.h"
#include "tests/archivers/LibarchiveFixtures.h"

#include <gtest/gtest.h>
#include <lha_decoder.h>
#include <lha_reader.h>

#include <cstring>
#include <string>

namespace {

// `method` must be one that Create accepts. Output is taken and emptied after each Feed, so each
// byte appears in `out` once. Empty data is never fed, so its whole stream is whatever Finish
// leaves.
std::string Encode(const std::string& method, const std::string& data, std::size_t piece)
{
    std::unique_ptr<zqarc::LzhEncoder> encoder = zqarc::LzhEncoder::Create(method);
    std::string out;
    // With data of 10000 bytes and a piece of 4093, this feeds 4093, 4093 and then 1814 bytes.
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

// Read callback for lha_decoder_new. It copies at most `size` bytes from the current offset and
// returns 0 once every byte has been handed out, which is how the decoder sees the end of input.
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
    // lha_decoder_for_name takes a non-const char pointer, so the name is copied into a modifiable
    // string first.
    std::string name = method;
    LHADecoderType* type = lha_decoder_for_name(name.data());
    if (type == nullptr)
        return "<no decoder>";
    Stream stream {&compressed};
    // `length` is the decoded size the decoder is told to produce.
    LHADecoder* decoder = lha_decoder_new(type, ReadStream, &stream, length);
    std::string out;
    char buffer[8192];
    for (;;) {
        // Reading stops at the first read that returns 0 bytes.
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

// A whole archive of one member holding `data` packed by `method`, as
// our writer lays it out: a level 2 header, the data, the end byte.
std::string OneMemberArchive(const std::string& method, const std::string& data)
{
    // The CRC is computed from a zero start over the uncompressed data.
    zqarc::LzhHeader header;
    header.method = method;
    header.path = "data.bin";
    header.originalSize = data.size();
    header.crc = zqarc::UpdateLzhCrc16(0, data.data(), data.size());
    // The data must be packed before the header is built, because the header records the packed
    // size.
    const std::string packed = Encode(method, data, 65536);
    header.packedSize = packed.size();
    std::string bytes;
    EXPECT_TRUE(zqarc::BuildLzhHeader(header, &bytes));
    // The single zero byte after the member marks the end of the archive.
    return bytes + packed + std::string(1, '\0');
}

// The member's data as libarchive (and so bsdtar) reads them, its CRC
// checked, or its error.
std::string ReadMemberWithLibarchive(const std::string& archive)
{
    // Only the first member is read. A failure to open, or a missing first header, yields a
    // bracketed error text in place of data.
    struct archive* reader = archive_read_new();
    archive_read_support_format_lha(reader);
    std::string out;
    struct archive_entry* entry = nullptr;
    if (archive_read_open_memory(reader, archive.data(), archive.size()) != ARCHIVE_OK ||
        archive_read_next_header(reader, &entry) != ARCHIVE_OK) {
        out = std::string("<no member: ") + archive_error_string(reader) + ">";
    } else {
        char buffer[65536];
        la_ssize_t got = 0;
        // archive_read_data returns 0 at the end and a negative value on error. After an error,
        // the data read so far is replaced by the message.
        while ((got = archive_read_data(reader, buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<std::size_t>(got));
        if (got < 0)
            out = std::string("<") + archive_error_string(reader) + ">";
    }
    archive_read_free(reader);
    return out;
}

struct MemoryInput {
    const std::string* bytes;
    std::size_t at = 0;
};

// Read callback for the LHAInputStreamType below. It works like ReadStream but returns an int
// count.
int ReadMemoryInput(void* handle, void* buffer, std::size_t size)
{
    auto* input = static_cast<MemoryInput*>(handle);
    const std::size_t take = std::min(size, input->bytes->size() - input->at);
    std::memcpy(buffer, input->bytes->data() + input->at, take);
    input->at += take;
    return static_cast<int>(take);
}

// The member's data as liblhasa's archive reader reads them.
std::string ReadMemberWithLhasa(const std::string& archive)
{
    // Only the read callback is set. The other two callback slots stay null.
    static const LHAInputStreamType kType {ReadMemoryInput, nullptr, nullptr};
    MemoryInput input {&archive};
    LHAInputStream* stream = lha_input_stream_new(&kType, &input);
    LHAReader* reader = lha_reader_new(stream);
    std::string out;
    if (lha_reader_next_file(reader) == nullptr) {
        out = "<no member>";
    } else {
        char buffer[65536];
        for (std::size_t got; (got = lha_reader_read(reader, buffer, sizeof buffer)) > 0;)
            out.append(buffer, got);
    }
    // The reader reads from the stream, so the reader is freed before the stream.
    lha_reader_free(reader);
    lha_input_stream_free(stream);
    return out;
}

}  // namespace

// Whole archives as we write them read back by other programs: libarchive
// (what bsdtar reads with) and liblhasa's archive reader. libarchive has no
// -lh1- decoder. The zeros end just past a full block: the last block is
// short, and its symbols alone would take no bits.
TEST(LzhEncoderTest, OtherReadersReadWholeArchivesBack)
{
    struct Shape {
        const char* what;
        std::string data;
    };
    // The last sample is 3<<19 = 1,572,864 bytes of text followed by 1<<19 = 524,288 random bytes,
    // 2 MiB in all.
    const std::vector<Shape> shapes {
        {"8 MiB of zeros", std::string(std::size_t{8} << 20, '\0')},
        {"text", zqarctest::TextLike(300000)},
        {"random", zqarctest::RandomBytes(200000)},
        {"large text and random", zqarctest::TextLike(std::size_t{3} << 19, 5) + zqarctest::RandomBytes(std::size_t{1} << 19, 4)},
    };
    for (const char* method : {"-lh1-", "-lh5-", "-lh6-", "-lh7-"}) {
        for (const Shape& shape : shapes) {
            SCOPED_TRACE(std::string(method) + ": " + shape.what);
            const std::string archive = OneMemberArchive(method, shape.data);
            if (std::string(method) != "-lh1-") {
                const std::string libarchive = ReadMemberWithLibarchive(archive);
                // On a mismatch the first 60 bytes are shown, which for a failed read is the start
                // of the error text.
                EXPECT_TRUE(libarchive == shape.data) << libarchive.substr(0, 60);
            }
            EXPECT_TRUE(ReadMemberWithLhasa(archive) == shape.data);
        }
    }
}

TEST(LzhEncoderTest, EveryMethodDecodesBackWithLiblhasa)
{
    for (const char* method : {"-lh1-", "-lh5-", "-lh6-", "-lh7-"}) {
        for (const Sample& sample : Samples()) {
            SCOPED_TRACE(std::string(method) + ": " + sample.what);
            // Pieces of odd sizes cross every internal buffer boundary.
            const std::string compressed = Encode(method, sample.data, 4093);
            // The expected size is passed so the decoder knows where the data ends.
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
        // For 200000 bytes of text the stream must be under 66,666 bytes. For 100000 random bytes
        // it may grow to at most 112,499 bytes.
        EXPECT_LT(Encode(method, text, 65536).size(), text.size() / 3);
        EXPECT_LT(Encode(method, random, 65536).size(), random.size() + random.size() / 8);
    }
}

TEST(LzhEncoderTest, OnlyTheCompressingMethodsHaveEncoders)
{
    // Stored and -lzs- members have no encoder, so Create returns null for them.
    EXPECT_EQ(zqarc::LzhEncoder::Create("-lh0-"), nullptr);
    EXPECT_EQ(zqarc::LzhEncoder::Create("-lzs-"), nullptr);
    EXPECT_NE(zqarc::LzhEncoder::Create("-lh7-"), nullptr);
}
