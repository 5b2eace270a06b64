// Buffers, loading and record access of the group store.
#include "groupdata/group_store.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace groupdata {

namespace {

constexpr std::size_t spareRemarkEntries = 100;
constexpr std::size_t largestGroupFile = 128 * recordSize + 0xFFFF * remarkRecordSize;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

ReportPeriod reportPeriodOf(unsigned month, const std::tm& day) {
    ReportPeriod period{};
    period.month = std::uint8_t(month % 12);
    // The low 8 bits of the years since 1900, less 100.
    period.year = std::uint8_t(std::uint8_t(day.tm_year) - 100);
    if (int(period.month) > day.tm_mon)
        period.year = std::uint8_t(period.year - 1);
    period.slot = std::uint8_t(period.year % 2);
    return period;
}

ReportPeriod reportPeriodOn(const std::tm& day) {
    return reportPeriodOf(day.tm_mon == 0 ? 11u : unsigned(day.tm_mon - 1), day);
}

bool GroupStore::allocateGroupBuffers() {
    dataValid = false;
    try {
        publisherBuffer.assign((std::size_t{publishers} + 1) * recordSize, 0);
        remarkTable.assign((std::size_t{remarks} + spareRemarkEntries) * remarkRecordSize, 0);
    } catch (const std::bad_alloc&) {
        // Counts without buffers would let a caller read records that do not
        // exist; an empty group is what every caller can cope with.
        freeGroupBuffers();
        return false;
    }
    dataValid = true;
    return true;
}

void GroupStore::freeGroupBuffers() {
    std::vector<std::uint8_t>().swap(publisherBuffer);
    std::vector<std::uint8_t>().swap(remarkTable);
    dataValid = false;
    publishers = 0;
    remarks = 0;
}

StoreError GroupStore::loadGroupFile(const std::string& path) {
    freeGroupBuffers();
    // Only a regular file can be a group file; opening a pipe or a terminal
    // would wait for a writer that never comes, so the open does not wait and
    // what it opened is looked at before anything is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return StoreError::None;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return StoreError::None;
    }
    std::unique_ptr<std::FILE, FileCloser> file(::fdopen(fd, "rb"));
    if (!file) {
        ::close(fd);
        return StoreError::None;
    }

    // No header can promise more than the largest group file; whatever
    // follows is never read.
    std::vector<std::uint8_t> bytes(
        std::min<std::uintmax_t>(static_cast<std::uintmax_t>(st.st_size), largestGroupFile));
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file.get()));
    if (std::ferror(file.get()))
        return StoreError::None;
    file.reset();
    return loadGroupImage(bytes.data(), bytes.size());
}

StoreError GroupStore::loadGroupImage(const std::uint8_t* data, std::size_t size) {
    freeGroupBuffers();

    GroupHeader head;
    // Anything that is not a group file loads as an empty group, which is never
    // saved, so the file cannot later be overwritten with what was misread.
    if (size < recordSize)
        return StoreError::None;
    std::copy_n(data, recordSize, head.bytes.begin());
    if (head.publisherCount() < 0 || head.headerMonth() >= monthCount)
        return StoreError::None;

    publishers = static_cast<std::uint8_t>(head.publisherCount());
    remarks = head.remarkCount();
    if (!allocateGroupBuffers())
        return StoreError::LowMemory;

    // Records and entries the end of the data cuts off stay zero.
    const std::size_t recordsSize = (std::size_t{publishers} + 1) * recordSize;
    const std::size_t remarksSize = std::size_t{remarks} * remarkRecordSize;
    std::copy_n(data, std::min(size, recordsSize), publisherBuffer.begin());
    if (size > recordsSize)
        std::copy_n(data + recordsSize, std::min(size - recordsSize, remarksSize),
                    remarkTable.begin());

    group = head.groupNumber();
    fileMonth = head.headerMonth();
    if (publishers != 0)
        scrambleAll(-1);
    return StoreError::None;
}

void GroupStore::scrambleAll(int direction) {
    if (!dataValid)
        return;
    for (unsigned i = 1; i <= publishers; ++i)
        scrambleRecord(direction, record(i));
}

std::uint8_t* GroupStore::record(unsigned publisher) {
    return const_cast<std::uint8_t*>(std::as_const(*this).record(publisher));
}

const std::uint8_t* GroupStore::record(unsigned publisher) const {
    if (!dataValid || publisher < 1 || publisher > publishers ||
        publisherBuffer.size() < (std::size_t{publisher} + 1) * recordSize)
        return nullptr;
    return publisherBuffer.data() + std::size_t{publisher} * recordSize;
}

PublisherRecord GroupStore::publisher(unsigned number) const {
    PublisherRecord copy;
    if (const std::uint8_t* rec = record(number))
        std::copy(rec, rec + recordSize, copy.bytes.begin());
    return copy;
}

void GroupStore::replacePublisher(unsigned number, const PublisherRecord& source) {
    if (std::uint8_t* rec = record(number))
        std::copy(source.bytes.begin(), source.bytes.end(), rec);
}

GroupHeader GroupStore::header() const {
    GroupHeader copy;
    if (dataValid && publisherBuffer.size() >= recordSize)
        std::copy(publisherBuffer.begin(), publisherBuffer.begin() + recordSize,
                  copy.bytes.begin());
    return copy;
}

RemarkRecord GroupStore::remark(unsigned entry) const {
    RemarkRecord copy;
    if (dataValid && entry >= 1 && entry <= remarks &&
        remarkTable.size() >= std::size_t{entry} * remarkRecordSize) {
        const auto from = remarkTable.begin() + (entry - 1) * remarkRecordSize;
        std::copy(from, from + remarkRecordSize, copy.bytes.begin());
    }
    return copy;
}

} // namespace groupdata
