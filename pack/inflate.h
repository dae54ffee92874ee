// Deflated data (RFC 1951, raw: no zlib or gzip header), as zip archives hold their
// entries, unpacked with a bound: the page reads course packs with it, where there is no
// zlib.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum class InflateResult {
    Done,     // the last block ended within the input
    TooLong,  // it unpacks to more than the bound allows
    Damaged,  // cut short, or codes no deflater writes
};

// Called by the zip reader: the data of in[0, size) unpacked into `out`, never more than
// maxOut bytes of it.
InflateResult Inflate(const uint8_t* in, size_t size, size_t maxOut, std::string& out);
