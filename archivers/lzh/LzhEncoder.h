#pragma once
// Compresses one member's data by an LZH method. Data come in pieces; the
// compressed bytes collect in Output(), which the caller empties as it
// writes them away.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zqarc {

class LzhEncoder {
public:
    virtual ~LzhEncoder() = default;

    /// An encoder for "-lh1-", "-lh5-", "-lh6-" or "-lh7-"; nullptr for
    /// any other method ("-lh0-" stores the data as they are).
    static std::unique_ptr<LzhEncoder> Create(const std::string& method);

    virtual void Feed(const std::uint8_t* data, std::size_t size) = 0;
    /// Ends the data; everything left goes to Output().
    virtual void Finish() = 0;

    std::string& Output() { return m_output; }

protected:
    std::string m_output;
};

}  // namespace zqarc
