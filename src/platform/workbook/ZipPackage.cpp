/*
 * Wraps libzip around archives held in memory: Open takes the bytes of a package, Find and Read
 * look up its parts by name, and Write packs parts into a new byte array. The open handle reads
 * from m_bytes, and m_names follows the entry numbers of the archive, so Open replaces all three
 * together.
 */
#include "platform/workbook/ZipPackage.h"

#include <zip.h>

namespace workbook {

namespace {

zip_t* Zip(void* p) {
    return static_cast<zip_t*>(p);
}

QString PartName(const QString& name) {
    return name.startsWith(u'/') ? name.mid(1) : name;
}

} // namespace

ZipPackage::ZipPackage() = default;

ZipPackage::~ZipPackage() {
    if (m_zip)
        zip_discard(Zip(m_zip));
}

bool ZipPackage::Open(const QByteArray& bytes) {
    // The old handle has to go before m_bytes is replaced, because it still refers to that buffer.
    if (m_zip) {
        zip_discard(Zip(m_zip));
        m_zip = nullptr;
    }
    m_names.clear();
    m_bytes = bytes;
    zip_error_t error;
    zip_error_init(&error);
    // The 0 tells libzip not to free the buffer; it belongs to m_bytes and must stay unchanged
    // while the archive is open.
    zip_source_t* src =
        zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
    if (!src) {
        zip_error_fini(&error);
        return false;
    }
    zip_t* za = zip_open_from_source(src, ZIP_RDONLY, &error);
    zip_error_fini(&error);
    if (!za) {
        // The archive takes over the source only when opening succeeds, so it is freed here.
        zip_source_free(src);
        return false;
    }
    m_zip = za;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    // The handle stays set but the name list is empty, so later lookups find nothing; the next
    // Open or the destructor releases it.
    if (n < 0 || n > kMaxEntries)
        return false;
    for (zip_int64_t i = 0; i < n; ++i) {
        const char* name = zip_get_name(za, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        // An entry without a name still gets a place, which keeps list positions equal to entry
        // numbers.
        m_names << (name ? QString::fromUtf8(name) : QString());
    }
    return true;
}

QString ZipPackage::Find(const QString& name) const {
    const QString want = PartName(name);
    for (const QString& n : m_names)
        if (n.compare(want, Qt::CaseInsensitive) == 0)
            return n;
    return QString();
}

bool ZipPackage::Read(const QString& name, QByteArray* data) const {
    data->clear();
    if (!m_zip)
        return false;
    const QString want = PartName(name);
    int index = -1;
    // Looks for the position, not the name, as libzip is asked by entry number. Of several
    // matching names the first one counts.
    for (int i = 0; i < m_names.size(); ++i) {
        if (m_names[i].compare(want, Qt::CaseInsensitive) == 0) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return false;
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(Zip(m_zip), zip_uint64_t(index), 0, &st) != 0)
        return false;
    if ((st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(kMaxPartBytes))
        return false;
    zip_file_t* f = zip_fopen_index(Zip(m_zip), zip_uint64_t(index), 0);
    if (!f)
        return false;
    // Read up to the cap whatever the stored size says: the size in the archive may lie.
    QByteArray out;
    // Reserves at most 1 MiB (1 << 20 bytes) up front, as the stored size is only a claim.
    out.reserve(int(std::min<zip_uint64_t>((st.valid & ZIP_STAT_SIZE) ? st.size : 0, 1 << 20)));
    char buf[65536];
    bool ok = true;
    for (;;) {
        const zip_int64_t got = zip_fread(f, buf, sizeof buf);
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        // Tested before appending, so the buffer does not grow past the cap.
        if (out.size() + got > kMaxPartBytes) {
            ok = false;
            break;
        }
        out.append(buf, int(got));
    }
    zip_fclose(f);
    // The caller gets data only from a complete read; otherwise it stays empty.
    if (ok)
        *data = std::move(out);
    return ok;
}

bool ZipPackage::Write(const std::vector<std::pair<QString, QByteArray>>& parts, QByteArray* archive) {
    archive->clear();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!src) {
        zip_error_fini(&error);
        return false;
    }
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &error);
    zip_error_fini(&error);
    if (!za) {
        zip_source_free(src);
        return false;
    }
    zip_source_keep(src); // the archive's bytes stay readable after zip_close
    bool ok = true;
    for (const auto& [name, data] : parts) {
        // The data is not copied, and libzip reads it only in zip_close, so the parts must stay
        // alive and unchanged until then.
        zip_source_t* part = zip_source_buffer(za, data.constData(), zip_uint64_t(data.size()), 0);
        if (!part) {
            ok = false;
            break;
        }
        const QByteArray utf8 = name.toUtf8();
        // With the overwrite flag, a repeated name replaces the earlier entry.
        const zip_int64_t idx = zip_file_add(za, utf8.constData(), part, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (idx < 0) {
            zip_source_free(part);
            ok = false;
            break;
        }
        zip_set_file_compression(za, zip_uint64_t(idx), ZIP_CM_DEFLATE, kDeflateLevel);
    }
    if (!ok) {
        // Discarding drops the archive's hold on the source; the one kept above needs its own
        // free.
        zip_discard(za);
        zip_source_free(src);
        return false;
    }
    // A failed close leaves the archive open, so it still has to be discarded.
    if (zip_close(za) != 0) {
        zip_discard(za);
        zip_source_free(src);
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    ok = zip_source_stat(src, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && zip_source_open(src) == 0;
    if (ok) {
        archive->resize(qsizetype(st.size));
        // A short read counts as failure, and the archive is then cleared.
        ok = zip_source_read(src, archive->data(), st.size) == zip_int64_t(st.size);
        zip_source_close(src);
    }
    zip_source_free(src);
    if (!ok)
        archive->clear();
    return ok;
}

} // namespace workbook
