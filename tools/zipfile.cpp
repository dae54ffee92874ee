/*
 * Packs entries into a zip archive held in memory, and unpacks such an archive again, with libzip
 * working on buffer sources instead of files. WriteZip fills a growing buffer and reads the bytes
 * back after the archive is closed. ReadZip first gathers the name, size and kind of the entries,
 * has them checked against the limits, and only then unpacks them. The deleters release handles on
 * early returns, while reference counts on the sources settle who frees those.
 */
#include "tools/zipfile.h"

#include <sys/stat.h>
#include <zip.h>

#include <memory>

#include "pack/textfile.h"

namespace {

struct ZipCloser {
    // Discarding drops the handle without writing, so an early return from WriteZip leaves no
    // half-made archive behind.
    void operator()(zip_t* z) const { zip_discard(z); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipCloser>;

struct SourceCloser {
    void operator()(zip_source_t* s) const { zip_source_free(s); }
};
using SourcePtr = std::unique_ptr<zip_source_t, SourceCloser>;

struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};
using FilePtr = std::unique_ptr<zip_file_t, FileCloser>;

std::string ErrorText(zip_error_t* e)
{
    // The text belongs to the error, so it is copied before the error is cleared.
    std::string text = zip_error_strerror(e);
    zip_error_fini(e);
    return text;
}

}  // namespace

bool WriteZip(const std::vector<ZipEntry>& entries, std::string& archive, std::string& problem)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* raw = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!raw) {
        problem = "cannot make an archive: " + ErrorText(&error);
        return false;
    }
    SourcePtr source(raw);
    // Two references now exist: one goes to the archive when it opens, the other stays with
    // source. Without the second, closing the archive would free the buffer before it is read.
    zip_source_keep(raw);  // the archive's bytes are read from it after zip_close
    ZipPtr zip(zip_open_from_source(raw, ZIP_TRUNCATE, &error));
    if (!zip) {
        zip_source_free(raw);  // the reference zip_open_from_source did not take
        problem = "cannot make an archive: " + ErrorText(&error);
        return false;
    }
    zip_error_fini(&error);
    for (const ZipEntry& e : entries) {
        // The last argument 0 leaves the data with the caller: libzip reads it during zip_close,
        // so the entries must stay unchanged until then.
        zip_source_t* s = zip_source_buffer(zip.get(), e.data.data(), e.data.size(), 0);
        // Adding takes over s only when it succeeds, so a failure has to free it here.
        if (!s || zip_file_add(zip.get(), e.name.c_str(), s, ZIP_FL_ENC_UTF_8) < 0) {
            if (s)
                zip_source_free(s);
            problem = "cannot add " + e.name + " to the archive: " + zip_strerror(zip.get());
            return false;
        }
    }
    // Closing frees the handle only on success. After a failure it is still there for zip_strerror
    // and the deleter; after a success it must be released, or the deleter would discard a freed
    // handle.
    if (zip_close(zip.get()) != 0) {
        problem = std::string("cannot make the archive: ") + zip_strerror(zip.get());
        return false;
    }
    zip.release();  // closed
    zip_stat_t st;
    if (zip_source_open(raw) != 0 || zip_source_stat(raw, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) {
        problem = "cannot read the archive back";
        return false;
    }
    archive.resize(st.size);
    const zip_int64_t n = zip_source_read(raw, archive.data(), st.size);
    zip_source_close(raw);
    if (n < 0 || static_cast<zip_uint64_t>(n) != st.size) {
        problem = "cannot read the archive back";
        return false;
    }
    return true;
}

bool ReadZip(const std::string& archive, const ZipLimits& limits, std::vector<ZipEntry>& entries, std::string& problem)
{
    entries.clear();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* raw = zip_source_buffer_create(archive.data(), archive.size(), 0, &error);
    if (!raw) {
        problem = "cannot read the archive: " + ErrorText(&error);
        return false;
    }
    ZipPtr zip(zip_open_from_source(raw, ZIP_RDONLY | ZIP_CHECKCONS, &error));
    if (!zip) {
        zip_source_free(raw);
        // libzip finds a name given twice itself.
        problem = zip_error_code_zip(&error) == ZIP_ER_EXISTS ? "an entry is in the archive twice"
                                                               : "not a readable zip archive (" + ErrorText(&error) + ")";
        zip_error_fini(&error);
        return false;
    }
    zip_error_fini(&error);
    const zip_int64_t count = zip_get_num_entries(zip.get(), 0);
    // The count is checked before it sizes the vector below.
    if (!CheckZipCount(count, limits, problem))
        return false;
    // Every entry is looked at before any is unpacked.
    std::vector<zip_stat_t> stats(static_cast<size_t>(count));
    std::vector<ZipEntryInfo> infos;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        zip_stat_t& st = stats[i];
        // The names come as stored, without conversion, and point into the open archive, so the
        // second loop can use these stats while zip lives.
        if (zip_stat_index(zip.get(), i, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE)) {
            // The entries before it are told of first, as each is looked at in turn.
            if (CheckZipEntries(infos, limits, problem))
                problem = "entry " + std::to_string(i + 1) + " of the archive cannot be read";
            return false;
        }
        ZipEntryInfo info{st.name, st.size};
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        // Entries made on Unix carry the file mode in the upper 16 bits: 0x81A40000 gives 0100644,
        // and S_IFMT keeps 0100000, a regular file. For other systems unixType stays unset.
        if (zip_file_get_external_attributes(zip.get(), i, 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX)
            info.unixType = (attributes >> 16) & S_IFMT;
        info.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
        infos.push_back(std::move(info));
    }
    if (!CheckZipEntries(infos, limits, problem))
        return false;
    for (zip_uint64_t i = 0; i < static_cast<zip_uint64_t>(count); ++i) {
        const zip_stat_t& st = stats[i];
        FilePtr file(zip_fopen_index(zip.get(), i, 0));
        // The stated size decides how much is allocated, so this has to come after
        // CheckZipEntries.
        ZipEntry e{st.name, std::string(st.size, '\0')};
        // One byte more than the size given: an entry that holds more is refused too.
        std::string extra(1, '\0');
        const zip_int64_t n = file ? zip_fread(file.get(), e.data.data(), st.size) : -1;
        const zip_int64_t more = n >= 0 ? zip_fread(file.get(), extra.data(), 1) : -1;
        // An entry stated as 10 bytes but holding 12 gives n = 10 and more = 1; one that ends
        // after 8 gives n = 8. Both are refused. Entries unpacked earlier remain in the list, so
        // it counts only when the result is true.
        if (n < 0 || static_cast<zip_uint64_t>(n) != st.size || more != 0) {
            problem = DamagedEntry(e.name, file ? zip_file_strerror(file.get()) : zip_strerror(zip.get()));
            return false;
        }
        entries.push_back(std::move(e));
    }
    return true;
}
