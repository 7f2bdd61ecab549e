#include "platform/db/owners.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>
#include <random>

namespace platform::dbi {

namespace {

constexpr int SlotBytes = 16;
constexpr int Slots = 4096;  // 12 bits of the token
// The gate: the byte after the slots (see the header).
constexpr off_t GateOffset = static_cast<off_t>(Slots) * SlotBytes;
// Attempts at a name whose file its last owner removed meanwhile.
constexpr int NameTries = 100;

struct Claim {
  int fd = -1;
  std::int64_t token = 0;
  pid_t pid = 0;
};

// Never destroyed: code that runs while the process's static objects go
// may still claim.
std::mutex& claimsMutex() {
  static std::mutex* m = new std::mutex;
  return *m;
}

std::map<std::string, Claim>& claims() {
  static auto* c = new std::map<std::string, Claim>;
  return *c;
}

std::string ownerPath(const std::string& directory) {
  return directory.empty() ? std::string(OwnerFileName) : directory + "/" + OwnerFileName;
}

struct flock byteRange(off_t start, off_t length, short type) {
  struct flock fl;
  std::memset(&fl, 0, sizeof fl);
  fl.l_type = type;
  fl.l_whence = SEEK_SET;
  fl.l_start = start;
  fl.l_len = length;
  return fl;
}

struct flock slotRange(int slot, short type) {
  return byteRange(static_cast<off_t>(slot) * SlotBytes, SlotBytes, type);
}

// Takes (F_RDLCK, F_WRLCK) or lets go of (F_UNLCK) the gate, waiting for it.
bool gate(int fd, short type) {
  struct flock fl = byteRange(GateOffset, 1, type);
  while (fcntl(fd, F_OFD_SETLKW, &fl) != 0)
    if (errno != EINTR) return false;
  return true;
}

// Whether `path` still names the file open on `fd`.
bool namesFile(const std::string& path, int fd) {
  struct stat held {}, named {};
  return fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

// Lets go of a claim of this process; removes the owner file when no other
// process holds a slot in it.
void release(const std::string& directory, const Claim& claim) {
  const std::string path = ownerPath(directory);
  if (gate(claim.fd, F_WRLCK) && namesFile(path, claim.fd)) {
    // This process's own locks are on the same open file description and
    // never conflict with the test: whatever it finds is another's.
    struct flock others = byteRange(0, GateOffset, F_WRLCK);
    if (fcntl(claim.fd, F_OFD_GETLK, &others) == 0 && others.l_type == F_UNLCK) unlink(path.c_str());
  }
  close(claim.fd);  // every lock of the claim goes with it
}

// Lets go of this process's claims when its static objects go: only at a
// clean exit.
struct ReleaseAtExit {
  ~ReleaseAtExit() {
    std::lock_guard<std::mutex> lock(claimsMutex());
    const pid_t pid = getpid();
    for (const auto& [directory, claim] : claims())
      if (claim.pid == pid) release(directory, claim);
    claims().clear();
  }
};

void encode(std::int64_t token, unsigned char* out) {
  auto v = static_cast<std::uint64_t>(token);
  for (int i = 0; i < 8; ++i) out[i] = static_cast<unsigned char>(v >> (8 * i));
}

std::int64_t newToken(int slot) {
  std::random_device rd;
  std::uint64_t high = 0;
  while (high == 0) {
    std::uint64_t r = (static_cast<std::uint64_t>(rd()) << 32) ^ rd();
    high = (r << 12) & 0x7FFFFFFFFFFFF000ULL;  // positive, low 12 bits free
  }
  return static_cast<std::int64_t>(high | static_cast<std::uint64_t>(slot));
}

}  // namespace

std::int64_t ownerToken(const std::string& directory, std::string& error) {
  std::lock_guard<std::mutex> lock(claimsMutex());
  pid_t pid = getpid();
  auto it = claims().find(directory);
  if (it != claims().end()) {
    if (it->second.pid == pid) return it->second.token;
    // Inherited through fork(): the claim is the parent's.
    close(it->second.fd);
    claims().erase(it);
  }
  static ReleaseAtExit releaseAtExit;
  std::string path = ownerPath(directory);
  for (int attempt = 0; attempt < NameTries; ++attempt) {
    int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
      error = "cannot open " + path + ": " + std::strerror(errno);
      return 0;
    }
    if (!gate(fd, F_RDLCK)) {
      error = "cannot lock " + path + ": " + std::strerror(errno);
      close(fd);
      return 0;
    }
    if (!namesFile(path, fd)) {
      // Its last owner removed it meanwhile: again, on the name.
      close(fd);
      continue;
    }
    for (int slot = 0; slot < Slots; ++slot) {
      struct flock fl = slotRange(slot, F_WRLCK);
      if (fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        if (errno == EAGAIN || errno == EACCES) continue;
        error = "cannot lock " + path + ": " + std::strerror(errno);
        close(fd);
        return 0;
      }
      std::int64_t token = newToken(slot);
      unsigned char bytes[SlotBytes] = {};
      encode(token, bytes);
      if (pwrite(fd, bytes, sizeof bytes, static_cast<off_t>(slot) * SlotBytes) != static_cast<ssize_t>(sizeof bytes)) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        close(fd);
        return 0;
      }
      gate(fd, F_UNLCK);
      claims()[directory] = Claim{fd, token, pid};
      return token;
    }
    error = "every slot of " + path + " is taken";
    close(fd);
    return 0;
  }
  error = "cannot hold " + path + ": it keeps being removed";
  return 0;
}

std::int64_t claimedToken(const std::string& directory) {
  std::lock_guard<std::mutex> lock(claimsMutex());
  auto it = claims().find(directory);
  return it != claims().end() && it->second.pid == getpid() ? it->second.token : 0;
}

bool ownerGone(const std::string& directory, std::int64_t token) {
  if (token <= 0) return true;
  int slot = static_cast<int>(token & (Slots - 1));
  std::string path = ownerPath(directory);
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // Without the owner file nothing can be proved: it may have been removed
  // while its owners still hold their locks.
  if (fd < 0) return false;
  struct flock fl = slotRange(slot, F_RDLCK);
  bool gone = false;
  if (fcntl(fd, F_OFD_GETLK, &fl) == 0) {
    if (fl.l_type == F_UNLCK) {
      gone = true;
    } else {
      unsigned char held[8] = {};
      unsigned char mine[8] = {};
      encode(token, mine);
      if (pread(fd, held, sizeof held, static_cast<off_t>(slot) * SlotBytes) == static_cast<ssize_t>(sizeof held))
        gone = std::memcmp(held, mine, sizeof held) != 0;
    }
  }
  close(fd);
  return gone;
}

}  // namespace platform::dbi
