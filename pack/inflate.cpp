/*
 * Unpacks raw deflate data into a string, stopping as soon as the output would pass a given bound.
 * The block loop reads a three-bit header and hands the block to the reader for its type; the two
 * Huffman kinds differ in where their code tables come from, then share one decoding loop. The
 * readers share one cursor over the input, and the output string doubles as the window that
 * matches copy from. Running out of input sets a flag that is never cleared, so several fields can
 * be read before it is checked once.
 */
#include "pack/inflate.h"

#include <array>

namespace {

constexpr int MAX_BITS = 15;  // the longest code
constexpr int MAX_LENGTH_CODES = 286;
constexpr int MAX_DISTANCE_CODES = 30;
// Two more than a dynamic block may use: symbols 286 and 287 take part in building the fixed code,
// but Codes refuses them, as LENGTH_BASE ends at symbol 285.
constexpr int FIXED_LENGTH_CODES = 288;

// A canonical Huffman code: how many codes of each length, the symbols in code order.
struct Huffman {
    // count[0] is the number of symbols without a code; Decode skips it, Dynamic uses it to tell
    // how many codes there are.
    std::array<uint16_t, MAX_BITS + 1> count{};
    std::array<uint16_t, FIXED_LENGTH_CODES> symbol{};
};

// Indexed by the symbol less 257: symbol 266 is index 9, base 13 with one extra bit, so a match of
// 13 or 14 bytes.
constexpr std::array<uint16_t, 29> LENGTH_BASE = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                  31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<uint8_t, 29> LENGTH_EXTRA = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                  2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<uint16_t, 30> DISTANCE_BASE = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                                    33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                                    1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<uint8_t, 30> DISTANCE_EXTRA = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                    6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Borrows the input and the output string, so both must outlive it. Two rules hold throughout,
// m_pos <= m_size and m_out.size() <= m_maxOut; they let the checks below subtract without
// wrapping round.
class CInflater {
public:
    CInflater(const uint8_t* in, size_t size, size_t maxOut, std::string& out)
        : m_in(in), m_size(size), m_maxOut(maxOut), m_out(out)
    {
    }

    InflateResult Run()
    {
        for (bool last = false; !last;) {
            last = Bits(1) != 0;
            const uint32_t type = Bits(2);
            // Stays as it is for block type 3, which has no reader.
            InflateResult r = InflateResult::Damaged;
            if (m_cut)
                return InflateResult::Damaged;
            if (type == 0)
                r = Stored();
            else if (type == 1)
                r = Fixed();
            else if (type == 2)
                r = Dynamic();
            if (r != InflateResult::Done)
                return r;
        }
        return InflateResult::Done;
    }

private:
    // The next `need` bits (at most 16), first bit lowest; past the end of the input 0
    // with m_cut set.
    uint32_t Bits(int need)
    {
        // At most 7 bits wait here between calls, so even a need of 16 fills no more than 23 bits.
        // A need of 0 reads nothing and gives 0, as symbols without extra bits require.
        uint32_t value = m_bitBuffer;
        while (m_bitCount < need) {
            if (m_pos == m_size) {
                m_cut = true;
                return 0;
            }
            value |= static_cast<uint32_t>(m_in[m_pos++]) << m_bitCount;
            m_bitCount += 8;
        }
        m_bitBuffer = value >> need;
        m_bitCount -= need;
        return value & ((1u << need) - 1);
    }

    // Copies a block held as plain bytes. Bits fetches a byte only when it needs one, so the bits
    // dropped here are fewer than 8 and no whole byte is lost.
    InflateResult Stored()
    {
        m_bitBuffer = 0;  // the block's data starts at the next byte
        m_bitCount = 0;
        if (m_size - m_pos < 4)
            return InflateResult::Damaged;
        // The length and then its complement, low byte first: 05 00 FA FF announces 5 bytes.
        const size_t length = m_in[m_pos] | (m_in[m_pos + 1] << 8);
        const size_t complement = m_in[m_pos + 2] | (m_in[m_pos + 3] << 8);
        m_pos += 4;
        if (length != (~complement & 0xFFFF) || m_size - m_pos < length)
            return InflateResult::Damaged;
        if (m_maxOut - m_out.size() < length)
            return InflateResult::TooLong;
        m_out.append(reinterpret_cast<const char*>(m_in + m_pos), length);
        m_pos += length;
        return InflateResult::Done;
    }

    // The symbol of the next code, or -1 for a code the table lacks or input cut short.
    int Decode(const Huffman& h)
    {
        // `first` is the lowest code of the current length, `index` the place of its symbol. With
        // lengths 2, 1, 2 for symbols 0, 1, 2 the symbol table is 1, 0, 2. Bits 1, 1: at length 1
        // code 1 is past the single code 0; at length 2 first is 2, index 1 and code 3, so
        // symbol[1 + 1] = 2.
        int code = 0, first = 0, index = 0;
        for (int length = 1; length <= MAX_BITS; ++length) {
            code |= static_cast<int>(Bits(1));
            if (m_cut)
                return -1;
            const int count = h.count[length];
            if (code - count < first)
                return h.symbol[index + (code - first)];
            index += count;
            first = (first + count) << 1;
            code <<= 1;
        }
        return -1;
    }

    // The code of these lengths; 0 when complete, above 0 when incomplete, below 0 when
    // over-subscribed.
    static int Build(Huffman& h, const uint16_t* lengths, int n)
    {
        h.count.fill(0);
        for (int s = 0; s < n; ++s)
            ++h.count[lengths[s]];
        if (h.count[0] == n)
            return 0;  // no codes: a distance table of a block with literals only
        // Codes still free at each length: every free one splits into two at the next. Lengths 2,
        // 1, 2 give 2 - 1 = 1, then 2 - 2 = 0: complete.
        int left = 1;
        for (int length = 1; length <= MAX_BITS; ++length) {
            left = (left << 1) - h.count[length];
            if (left < 0)
                return left;
        }
        // Where each length's symbols start in the table. Filling it in rising symbol order gives
        // the order within a length that Decode counts on.
        std::array<uint16_t, MAX_BITS + 1> offset{};
        for (int length = 1; length < MAX_BITS; ++length)
            offset[length + 1] = static_cast<uint16_t>(offset[length] + h.count[length]);
        for (int s = 0; s < n; ++s)
            if (lengths[s] != 0)
                h.symbol[offset[lengths[s]]++] = static_cast<uint16_t>(s);
        return left;
    }

    InflateResult Codes(const Huffman& lengthCode, const Huffman& distanceCode)
    {
        for (;;) {
            int symbol = Decode(lengthCode);
            if (symbol < 0)
                return InflateResult::Damaged;
            if (symbol == 256)
                return InflateResult::Done;
            if (symbol < 256) {
                if (m_out.size() >= m_maxOut)
                    return InflateResult::TooLong;
                m_out.push_back(static_cast<char>(symbol));
                continue;
            }
            symbol -= 257;
            if (symbol >= static_cast<int>(LENGTH_BASE.size()))
                return InflateResult::Damaged;
            // No check for cut input is needed yet: the flag stays set and makes the next Decode
            // return -1.
            const size_t length = LENGTH_BASE[symbol] + Bits(LENGTH_EXTRA[symbol]);
            symbol = Decode(distanceCode);
            if (symbol < 0 || symbol >= static_cast<int>(DISTANCE_BASE.size()))
                return InflateResult::Damaged;
            const size_t distance = DISTANCE_BASE[symbol] + Bits(DISTANCE_EXTRA[symbol]);
            if (m_cut || distance > m_out.size())
                return InflateResult::Damaged;
            if (m_maxOut - m_out.size() < length)
                return InflateResult::TooLong;
            // One byte at a time, because the match may run into bytes it has just written: after
            // "ab", distance 2 and length 5 append "ababa".
            for (size_t i = 0; i < length; ++i)
                m_out.push_back(m_out[m_out.size() - distance]);
        }
    }

    InflateResult Fixed()
    {
        std::array<uint16_t, FIXED_LENGTH_CODES> lengths{};
        for (int s = 0; s < FIXED_LENGTH_CODES; ++s)
            lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        Huffman lengthCode, distanceCode;
        Build(lengthCode, lengths.data(), FIXED_LENGTH_CODES);
        lengths.fill(5);
        // 30 of the 32 five-bit codes are used, so this code is incomplete by design; Decode gives
        // -1 for the other two.
        Build(distanceCode, lengths.data(), MAX_DISTANCE_CODES);
        return Codes(lengthCode, distanceCode);
    }

    // Reads a small code first, uses it to decode the lengths of both real codes, then builds
    // those. `lengths` serves both stages: total is at least 258, so the first 19 entries are all
    // overwritten before the real codes are built.
    InflateResult Dynamic()
    {
        static constexpr std::array<uint8_t, 19> ORDER = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                          11, 4,  12, 3, 13, 2, 14, 1, 15};
        const int lengthCount = static_cast<int>(Bits(5)) + 257;
        const int distanceCount = static_cast<int>(Bits(5)) + 1;
        const int codeCount = static_cast<int>(Bits(4)) + 4;
        if (m_cut || lengthCount > MAX_LENGTH_CODES || distanceCount > MAX_DISTANCE_CODES)
            return InflateResult::Damaged;
        std::array<uint16_t, MAX_LENGTH_CODES + MAX_DISTANCE_CODES> lengths{};
        for (int i = 0; i < codeCount; ++i)
            lengths[ORDER[i]] = static_cast<uint16_t>(Bits(3));
        Huffman lengthCode, distanceCode;
        // The code of the code lengths must be complete.
        if (m_cut || Build(lengthCode, lengths.data(), 19) != 0)
            return InflateResult::Damaged;
        const int total = lengthCount + distanceCount;
        // Both sets of lengths form one sequence, so a repeat may run from the first into the
        // second, but not past total.
        for (int i = 0; i < total;) {
            const int symbol = Decode(lengthCode);
            if (symbol < 0)
                return InflateResult::Damaged;
            if (symbol < 16) {
                lengths[i++] = static_cast<uint16_t>(symbol);
                continue;
            }
            uint16_t repeated = 0;
            int times = 0;
            if (symbol == 16) {
                if (i == 0)
                    return InflateResult::Damaged;
                repeated = lengths[i - 1];
                times = 3 + static_cast<int>(Bits(2));
            } else if (symbol == 17) {
                times = 3 + static_cast<int>(Bits(3));
            } else {
                times = 11 + static_cast<int>(Bits(7));
            }
            if (m_cut || i + times > total)
                return InflateResult::Damaged;
            while (times-- > 0)
                lengths[i++] = repeated;
        }
        if (lengths[256] == 0)
            return InflateResult::Damaged;  // no end-of-block code
        // Incomplete codes only of a single code, as deflaters write them.
        int err = Build(lengthCode, lengths.data(), lengthCount);
        // count[0] is subtracted to get the number of symbols that have a code.
        if (err < 0 || (err > 0 && lengthCount - lengthCode.count[0] != 1))
            return InflateResult::Damaged;
        err = Build(distanceCode, lengths.data() + lengthCount, distanceCount);
        if (err < 0 || (err > 0 && distanceCount - distanceCode.count[0] != 1))
            return InflateResult::Damaged;
        return Codes(lengthCode, distanceCode);
    }

    const uint8_t* m_in;
    size_t m_size;
    size_t m_pos = 0;
    uint32_t m_bitBuffer = 0;
    int m_bitCount = 0;
    bool m_cut = false;
    size_t m_maxOut;
    std::string& m_out;
};

}  // namespace

// Clearing `out` first matters: old contents would count towards maxOut and could be reached by
// match distances. On failure `out` keeps what was unpacked so far.
InflateResult Inflate(const uint8_t* in, size_t size, size_t maxOut, std::string& out)
{
    out.clear();
    return CInflater(in, size, maxOut, out).Run();
}
