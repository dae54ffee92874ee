// The readers take file names, so every fuzz input goes into a file of a private
// temporary directory, made at the first use and removed when the fuzzer exits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Called by each fuzz target: the directory, created on the first call.
const std::string& FuzzDir();

// Called by each fuzz target per input: writes the bytes to FuzzDir()/name, returns the path.
std::string WriteFuzzFile(const char* name, const uint8_t* data, size_t size);

// Called by targets that compare what a writer produced: the whole file, or "" if missing.
std::string ReadFuzzFile(const std::string& path);
