// Course packs in kalven-tool: written by "pack", read by "install", through libzip.
#pragma once

#include <string>

#include "pack/course_pack.h"
#include "tools/zipfile.h"

// Called by pack: the archive of the pack (manifest, record, files).
bool WritePack(const CoursePack& pack, std::string& archive, std::string& problem);

// Called by install and by the pack reader's fuzz target: ReadPackWith through libzip.
bool ReadPack(const std::string& archive, CoursePack& pack, std::string& problem);
