/*
 * Keeps a run's laid-out pages in a temporary file rather than in memory: add encodes each Page
 * into a compact byte form, appends it and remembers its offset and size, and read decodes one
 * page back by its number. Encoded bytes gather in a pending buffer that is written out at 64 KiB,
 * or earlier when read needs them. Item names and fonts are interned in tables held only in
 * memory, so only the store that wrote the file can read it back. Each store holds an exclusive
 * lock on its file, and RemoveStale uses that lock to tell the files of crashed runs from live
 * ones.
 */
#include "platform/report/page_store.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace platform::report {

namespace {

// Size of the pending buffer at which add writes it out; read writes it out sooner when the page
// it wants is still in the buffer.
constexpr std::size_t FlushAt = 64 * 1024;

PageStoreError fileError(const std::filesystem::path& path, const char* doing, int error) {
  return PageStoreError(std::string("the report's page file ") + path.string() + " " + doing + ": " +
                            std::strerror(error));
}

// --- the encoding: unsigned numbers in 7-bit groups, signed ones zigzagged ---

void putUnsigned(std::string& out, std::uint64_t v) {
  // Groups of seven bits, lowest first, with the high bit set on every byte but the last: 300
  // becomes 0xAC then 0x02, and any value below 128 takes one byte.
  while (v >= 0x80) {
    out.push_back(static_cast<char>((v & 0x7F) | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<char>(v));
}

void putSigned(std::string& out, std::int64_t v) {
  // Zigzag: 0, -1, 1, -2 become 0, 1, 2, 3, so small negative measures also take one byte; -1
  // gives (all ones shifted left) xor (all ones) = 1.
  putUnsigned(out, (static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
}

// Colours are written as unsigned numbers, with no zigzag.
void putColor(std::string& out, Color c) { putUnsigned(out, static_cast<std::uint32_t>(c)); }

// Decodes one page's bytes in the order add wrote them; a read past the end, or a number that
// still continues after ten groups, throws PageStoreError.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  std::uint64_t next() {
    std::uint64_t v = 0;
    // Ten groups (shifts 0 to 63) cover 64 bits, so a continuation bit on the tenth byte means a
    // damaged page.
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ >= bytes_.size()) throw PageStoreError("a damaged page in the report's page file");
      const auto b = static_cast<unsigned char>(bytes_[at_++]);
      v |= static_cast<std::uint64_t>(b & 0x7F) << shift;
      if (!(b & 0x80)) return v;
    }
    throw PageStoreError("a damaged page in the report's page file");
  }
  int nextInt() {
    const std::uint64_t z = next();
    // Undoes the zigzag: 3 gives 1 xor -1 = -2. The result is cut to int, the type of every signed
    // field add writes.
    return static_cast<int>(static_cast<std::int64_t>(z >> 1) ^ -static_cast<std::int64_t>(z & 1));
  }
  unsigned char byte() {
    if (at_ >= bytes_.size()) throw PageStoreError("a damaged page in the report's page file");
    return static_cast<unsigned char>(bytes_[at_++]);
  }
  std::string text(std::size_t n) {
    // The length is compared with what remains, so a huge length from a damaged page cannot
    // overflow at_ + n.
    if (n > bytes_.size() - at_) throw PageStoreError("a damaged page in the report's page file");
    std::string s(bytes_.substr(at_, n));
    at_ += n;
    return s;
  }

 private:
  std::string_view bytes_;
  std::size_t at_ = 0;
};

// Flags of an item, in one byte after its kind.
enum : unsigned {
  // The low two bits hold ItemAlign (Left 0, Right 1, Center 2). The other bits announce fields
  // that are written only when they differ from PageItem's defaults, so a plain black text carries
  // none of them.
  AlignBits = 0x03,
  FlagChecked = 0x04,
  FlagRounded = 0x08,
  FlagColor = 0x10,  // a colour other than black follows
  FlagFill = 0x20,   // a fill follows
  FlagAngle = 0x40,  // an angle follows
  FlagMeasures = 0x80,  // the pen width, the scale and the stretch follow (not 10, 1000, 1000)
};

// Non-blocking, so it fails while another open file holds the lock. Under flock this holds even
// for a second open in the same process, so a live store's file is never taken.
bool lockFree(int fd) { return ::flock(fd, LOCK_EX | LOCK_NB) == 0; }

// Shared by every store in the process. Together with the pid, the counter keeps file names
// distinct; swept makes the stale-file sweep run once, on the first store's directory.
int storeCounter = 0;
bool swept = false;

}  // namespace

PageStore::PageStore() { open(std::filesystem::temp_directory_path()); }

PageStore::PageStore(const std::filesystem::path& directory) { open(directory); }

void PageStore::open(const std::filesystem::path& directory) {
  if (!swept) {
    swept = true;
    RemoveStale(directory);
  }
  // A name that already exists (EEXIST) is passed over for the next counter value; any other error
  // throws, and after 100 taken names the store gives up.
  for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
    path_ = directory / (std::string(FilePrefix) + std::to_string(::getpid()) + "-" + std::to_string(++storeCounter) +
                         ".tmp");
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd_ < 0 && errno != EEXIST) throw fileError(path_, "cannot be made", errno);
  }
  if (fd_ < 0) throw fileError(path_, "cannot be made", EEXIST);
  // Held while the store lives; a file whose lock is free is a crashed run's.
  ::flock(fd_, LOCK_EX);
}

// The file is unlinked first, then closed, which also releases its lock.
PageStore::~PageStore() {
  if (fd_ >= 0) {
    ::unlink(path_.c_str());
    ::close(fd_);
  }
}

int PageStore::RemoveStale() { return RemoveStale(std::filesystem::temp_directory_path()); }

int PageStore::RemoveStale(const std::filesystem::path& directory) {
  int removed = 0;
  std::error_code ec;
  // A directory that cannot be read, or an error partway through, ends the sweep with the count
  // removed so far.
  for (std::filesystem::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Only files named the way stores name them: FilePrefix at the start and a .tmp extension.
    if (name.rfind(FilePrefix, 0) != 0 || it->path().extension() != ".tmp") continue;
    const int fd = ::open(it->path().c_str(), O_RDWR | O_CLOEXEC);
    // A file that cannot be opened is passed over.
    if (fd < 0) continue;
    // A store that is being made may be caught before it takes its lock;
    // it keeps working on its open file, which then goes when it closes.
    if (lockFree(fd) && ::unlink(it->path().c_str()) == 0) ++removed;
    ::close(fd);
  }
  return removed;
}

// Each distinct name is stored once in names_, and pages hold its index. Indexes only grow and
// clear keeps the table, so every index stays valid for the store's life.
std::uint32_t PageStore::nameIndex(const std::string& name) {
  if (auto it = nameIds_.find(name); it != nameIds_.end()) return it->second;
  const auto id = static_cast<std::uint32_t>(names_.size());
  names_.push_back(name);
  nameIds_.emplace(name, id);
  return id;
}

// A linear search by full equality (face, size and the three styles); a font not yet seen gets the
// next index.
std::uint32_t PageStore::fontIndex(const ReportFont& font) {
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i] == font) return static_cast<std::uint32_t>(i);
  fonts_.push_back(font);
  return static_cast<std::uint32_t>(fonts_.size() - 1);
}

// A page is written as its number, width, height and item count, then for each item its kind byte,
// flags byte, name and font indexes, zigzagged rectangle, the optional fields its flags announce
// in this order, and its text's length and bytes. read must mirror this order exactly.
void PageStore::add(const Page& page) {
  // scratch_ is reused, so its capacity carries over from one page to the next.
  std::string& out = scratch_;
  out.clear();
  putUnsigned(out, static_cast<std::uint64_t>(page.number));
  putUnsigned(out, static_cast<std::uint64_t>(page.width));
  putUnsigned(out, static_cast<std::uint64_t>(page.height));
  putUnsigned(out, page.items.size());
  for (const PageItem& item : page.items) {
    unsigned flags = static_cast<unsigned>(item.align) & AlignBits;
    if (item.checked) flags |= FlagChecked;
    if (item.rounded) flags |= FlagRounded;
    if (item.color != Black) flags |= FlagColor;
    if (item.fill != NoColor) flags |= FlagFill;
    if (item.angle != 0) flags |= FlagAngle;
    if (item.pen != 10 || item.scale != Unscaled || item.stretch != Unscaled) flags |= FlagMeasures;
    out.push_back(static_cast<char>(item.kind));
    out.push_back(static_cast<char>(flags));
    putUnsigned(out, nameIndex(item.name));
    putUnsigned(out, fontIndex(item.font));
    putSigned(out, item.rect.x);
    putSigned(out, item.rect.y);
    putSigned(out, item.rect.width);
    putSigned(out, item.rect.height);
    if (flags & FlagColor) putColor(out, item.color);
    if (flags & FlagFill) putColor(out, item.fill);
    if (flags & FlagAngle) putSigned(out, item.angle);
    if (flags & FlagMeasures) {
      putSigned(out, item.pen);
      putSigned(out, item.scale);
      putSigned(out, item.stretch);
    }
    putUnsigned(out, item.text.size());
    out += item.text;
  }
  // The page's place is where the file will hold it once written: end_ counts pending bytes as
  // well as written ones.
  index_.push_back({end_, static_cast<std::uint32_t>(out.size())});
  end_ += out.size();
  pending_ += out;
  if (pending_.size() >= FlushAt) flush();
}

void PageStore::flush() const {
  std::size_t done = 0;
  // The pending bytes belong in the file right where the written ones end.
  const std::uint64_t at = end_ - pending_.size();
  while (done < pending_.size()) {
    // pwrite may write fewer bytes than asked; the loop resumes after them and retries on EINTR.
    const ssize_t n = ::pwrite(fd_, pending_.data() + done, pending_.size() - done, static_cast<off_t>(at + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      // What did not reach the file is lost: the store ends at what did.
      throw fileError(path_, "cannot be written", error);
    }
    done += static_cast<std::size_t>(n);
  }
  pending_.clear();
}

Page PageStore::read(int number) const {
  if (number < 1 || number > count()) throw std::out_of_range("no page " + std::to_string(number) + " in the store");
  const Place& place = index_[static_cast<std::size_t>(number - 1)];
  // Part of the page is still in pending_, beyond what the file holds, so the buffer is written
  // out before reading.
  if (place.offset + place.size > end_ - pending_.size()) flush();
  std::string bytes(place.size, '\0');
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n =
        ::pread(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(place.offset + done));
    if (n < 0 && errno == EINTR) continue;
    // A read of zero bytes means the file ended before the page did, which is reported as EIO.
    if (n <= 0) throw fileError(path_, "cannot be read", n < 0 ? errno : EIO);
    done += static_cast<std::size_t>(n);
  }
  Reader r(bytes);
  Page page;
  page.number = static_cast<int>(r.next());
  page.width = static_cast<int>(r.next());
  page.height = static_cast<int>(r.next());
  const std::uint64_t items = r.next();
  page.items.reserve(static_cast<std::size_t>(items));
  for (std::uint64_t i = 0; i < items; ++i) {
    PageItem item;
    item.kind = static_cast<ItemKind>(r.byte());
    const unsigned flags = r.byte();
    item.align = static_cast<ItemAlign>(flags & AlignBits);
    item.checked = flags & FlagChecked;
    item.rounded = flags & FlagRounded;
    const std::uint64_t name = r.next(), font = r.next();
    // Indexes point into the in-memory tables; one past their end means the bytes are damaged.
    if (name >= names_.size() || font >= fonts_.size())
      throw PageStoreError("a damaged page in the report's page file");
    item.name = names_[static_cast<std::size_t>(name)];
    item.font = fonts_[static_cast<std::size_t>(font)];
    item.rect.x = r.nextInt();
    item.rect.y = r.nextInt();
    item.rect.width = r.nextInt();
    item.rect.height = r.nextInt();
    if (flags & FlagColor) item.color = static_cast<Color>(r.next());
    if (flags & FlagFill) item.fill = static_cast<Color>(r.next());
    if (flags & FlagAngle) item.angle = r.nextInt();
    if (flags & FlagMeasures) {
      item.pen = r.nextInt();
      item.scale = r.nextInt();
      item.stretch = r.nextInt();
    }
    item.text = r.text(static_cast<std::size_t>(r.next()));
    page.items.push_back(std::move(item));
  }
  return page;
}

// Forgets every page and empties the file. names_ and fonts_ are kept, and later pages reuse their
// entries.
void PageStore::clear() {
  index_.clear();
  pending_.clear();
  end_ = 0;
  if (::ftruncate(fd_, 0) != 0) throw fileError(path_, "cannot be emptied", errno);
}

}  // namespace platform::report
