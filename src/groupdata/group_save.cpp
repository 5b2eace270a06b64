// Saving the group store to a group file.
#include "groupdata/atomic_file.h"
#include "groupdata/group_store.h"

#include <algorithm>

namespace groupdata {

StoreError GroupStore::saveGroupFile(const std::string& path, const ReplaceOptions& options,
                                     FileStamp* written) {
    if (written)
        *written = FileStamp{};
    if (!dataValid || publishers < 2)
        return StoreError::TooFewPublishers;
    // The header in the store follows what is saved.
    writeU16(publisherBuffer.data() + GroupHeader::remarkCountOffset, remarks);
    const std::vector<std::uint8_t> image = groupImage();
    switch (replaceFileAtomically(path, image.data(), image.size(), options, written)) {
    case ReplaceOutcome::Replaced:
        return StoreError::None;
    case ReplaceOutcome::Unflushed:
        return StoreError::NotFlushed;
    case ReplaceOutcome::Failed:
        break;
    }
    return StoreError::CannotCreate;
}

std::vector<std::uint8_t> GroupStore::groupImage() const {
    if (!dataValid)
        return {};
    // The stored form is built in a copy: the store itself stays in plain form.
    const std::size_t recordsSize = (std::size_t{publishers} + 1) * recordSize;
    const std::size_t remarksSize = std::size_t{remarks} * remarkRecordSize;
    std::vector<std::uint8_t> image(recordsSize + remarksSize, 0);
    std::copy_n(publisherBuffer.begin(), std::min(recordsSize, publisherBuffer.size()),
                image.begin());
    writeU16(image.data() + GroupHeader::remarkCountOffset, remarks);
    for (unsigned i = 1; i <= publishers; ++i)
        scrambleRecord(+1, image.data() + std::size_t{i} * recordSize);
    std::copy_n(remarkTable.begin(), std::min(remarksSize, remarkTable.size()),
                image.begin() + static_cast<std::ptrdiff_t>(recordsSize));
    return image;
}

} // namespace groupdata
