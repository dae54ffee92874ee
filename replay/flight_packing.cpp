/*
 * Packs bytes with an adaptive range coder and unpacks them again. PackBytes walks each byte's
 * bits down a tree picked by the byte before it and codes them through Encoder; UnpackBytes walks
 * the same trees with Decoder. Both sides start from equal probabilities and adjust them by the
 * same rule after each bit, so a change to the model, the split or the constants must reach both.
 * The packed data holds no length: the caller keeps the count.
 */
#include "replay/flight_packing.h"

#include <array>
#include <memory>

namespace {

constexpr int PROB_BITS = 11;
constexpr uint32_t PROB_ONE = 1u << PROB_BITS;
constexpr int ADAPT_SHIFT = 4;
constexpr uint32_t TOP = 1u << 24;

// For each byte before, a tree of 255 probabilities (node 1 the top bit's), as 11-bit
// chances of a 0.
struct Model {
    // 256 by 256 entries of two bytes make 128 KB, so both users put it on the heap.
    std::array<std::array<uint16_t, 256>, 256> p;
    Model()
    {
        for (auto& tree : p)
            tree.fill(PROB_ONE / 2);
    }
};

class Encoder {
public:
    explicit Encoder(std::vector<uint8_t>& out) : m_out(out) {}

    void Bit(uint16_t& p, int bit)
    {
        // Splits the range in proportion to p: at the start, p = 1024 gives a 0 the lower
        // 0x7FFFFC00 of 0xFFFFFFFF. After a 0, p rises to 1088; after a 1 it falls to 960. The
        // shifts stop it at 2033 and 15, so neither bit's share becomes empty.
        const uint32_t bound = (m_range >> PROB_BITS) * p;
        if (bit == 0) {
            m_range = bound;
            p = static_cast<uint16_t>(p + ((PROB_ONE - p) >> ADAPT_SHIFT));
        } else {
            m_low += bound;
            m_range -= bound;
            p = static_cast<uint16_t>(p - (p >> ADAPT_SHIFT));
        }
        while (m_range < TOP) {
            m_range <<= 8;
            ShiftLow();
        }
    }

    void Flush()
    {
        for (int i = 0; i < 5; ++i)
            ShiftLow();
    }

private:
    // Bytes leave only once a carry can no longer reach them: 0xFF bytes wait in m_pending.
    void ShiftLow()
    {
        // A top byte of 0xFF with no carry must wait, as a later carry would ripple through it.
        // With 0x12 in m_cache and two bytes of 0xFF waiting, a carry writes 0x13, 0x00, 0x00.
        if (static_cast<uint32_t>(m_low) < 0xFF000000u || (m_low >> 32) != 0) {
            const uint8_t carry = static_cast<uint8_t>(m_low >> 32);
            uint8_t byte = m_cache;
            do {
                m_out.push_back(static_cast<uint8_t>(byte + carry));
                byte = 0xFF;
            } while (--m_pending != 0);
            m_cache = static_cast<uint8_t>(m_low >> 24);
        }
        ++m_pending;
        m_low = (m_low & 0x00FFFFFFu) << 8;
    }

    std::vector<uint8_t>& m_out;
    uint64_t m_low = 0;
    uint32_t m_range = 0xFFFFFFFFu;
    uint8_t m_cache = 0;
    // Counts m_cache as well, so the first ShiftLow writes its initial 0; Decoder's constructor
    // reads five bytes and shifts that one out.
    uint64_t m_pending = 1;
};

class Decoder {
public:
    Decoder(const uint8_t* in, size_t size) : m_in(in), m_size(size)
    {
        for (int i = 0; i < 5; ++i)
            m_code = (m_code << 8) | Next();
    }

    int Bit(uint16_t& p)
    {
        const uint32_t bound = (m_range >> PROB_BITS) * p;
        int bit;
        if (m_code < bound) {
            m_range = bound;
            p = static_cast<uint16_t>(p + ((PROB_ONE - p) >> ADAPT_SHIFT));
            bit = 0;
        } else {
            m_code -= bound;
            m_range -= bound;
            p = static_cast<uint16_t>(p - (p >> ADAPT_SHIFT));
            bit = 1;
        }
        while (m_range < TOP) {
            m_range <<= 8;
            m_code = (m_code << 8) | Next();
        }
        return bit;
    }

    // The encoder's flush wrote four bytes more than any decoding needs to look at.
    bool Overrun() const { return m_pos > m_size; }

private:
    // Past the end it yields zeros but still counts, which is how Overrun notices.
    uint32_t Next() { return m_pos < m_size ? m_in[m_pos++] : (++m_pos, 0u); }

    const uint8_t* m_in;
    size_t m_size;
    size_t m_pos = 0;
    uint32_t m_code = 0;
    uint32_t m_range = 0xFFFFFFFFu;
};

}  // namespace

std::vector<uint8_t> PackBytes(const std::vector<uint8_t>& in)
{
    std::vector<uint8_t> out;
    out.reserve(in.size() / 2 + 16);
    auto model = std::make_unique<Model>();
    Encoder enc(out);
    uint8_t before = 0;
    for (const uint8_t b : in) {
        auto& tree = model->p[before];
        unsigned node = 1;
        for (int k = 7; k >= 0; --k) {
            const int bit = (b >> k) & 1;
            enc.Bit(tree[node], bit);
            node = node * 2 + static_cast<unsigned>(bit);
        }
        before = b;
    }
    enc.Flush();
    return out;
}

bool UnpackBytes(const uint8_t* in, size_t size, size_t count, std::vector<uint8_t>& out)
{
    out.clear();
    out.reserve(count);
    auto model = std::make_unique<Model>();
    Decoder dec(in, size);
    uint8_t before = 0;
    for (size_t i = 0; i < count; ++i) {
        auto& tree = model->p[before];
        unsigned node = 1;
        // A byte is complete when node reaches 256 to 511: for 5 the path is 1, 2, 4, 8, 16, 32,
        // 65, 130, 261, and 261 - 256 = 5.
        while (node < 256)
            node = node * 2 + static_cast<unsigned>(dec.Bit(tree[node]));
        before = static_cast<uint8_t>(node - 256);
        out.push_back(before);
        if (dec.Overrun())
            return false;
    }
    return true;
}
