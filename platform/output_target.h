// A file a user names as an output (-o FILE, --record FILE): what stands under the name
// decides how it is written. A regular file (also one a link names) or a new name is
// written whole by the caller; a character device or a FIFO that somebody reads is
// written into, as "-o /dev/stdout" means; anything else (a directory, a block device, a
// socket, a FIFO nobody reads) is refused, never replaced.
#pragma once

#include <string>

enum class OutputTarget { File, Stream, Refused };

// File: path is the file to write (a link's target in place of the link). Stream: fd is
// open for writing into it (blocking). Refused: why says what stands there ("it is a
// directory, not replaced"), for a message that names the path.
OutputTarget OpenOutputTarget(std::string& path, int& fd, std::string& why);
