/*
 * Tells whether a file still holds what it held when last known, reading its bytes only when a
 * status call cannot settle it. KnowFile reads the file through to pair its identity with a
 * fingerprint; CheckKnownFile later compares identities first and fingerprints second. The caller
 * keeps the KnownFile between the two, and a check may update it.
 */
#include "host/file_identity.h"

#include <array>
#include <cerrno>

#include "host/file_system.h"
#include "host/host_files.h"

namespace pagedit {
namespace {

FileIdentity IdentityOfStatus(const struct stat& status) {
  return {status.st_dev, status.st_ino, status.st_size, status.st_mtim.tv_sec,
          status.st_mtim.tv_nsec};
}

// The bytes and the identity read from one open of the file, so that a replacement between the
// two cannot pair the new identity with the old bytes.
std::optional<KnownFile> ReadKnownFile(const std::string& host_name) {
  const int descriptor = OpenForReading(host_name);
  if (descriptor < 0) return std::nullopt;
  struct stat status {};
  std::optional<KnownFile> known;
  // Taken before the bytes, so a write during the reading normally leaves the file newer than this
  // identity and the next check does not stop at it.
  if (file_system::DescriptorStatus(descriptor, &status) == 0)
    known = KnownFile{host_name, IdentityOfStatus(status), 0};
  std::uint64_t fingerprint = FingerprintStart;
  std::array<std::uint8_t, ReplacementBufferSize> piece{};
  for (;;) {
    const ssize_t count = file_system::Read(descriptor, piece.data(), piece.size());
    if (count < 0 && errno == EINTR) continue;
    // Part of the bytes must not pass for the whole, so a failed read drops the identity too; an
    // empty file stays known, with FingerprintStart.
    if (count < 0) known.reset();
    if (count <= 0) break;
    fingerprint = ContinueFingerprint(fingerprint, piece.data(), static_cast<std::size_t>(count));
  }
  file_system::Close(descriptor);
  if (known) known->Fingerprint = fingerprint;
  return known;
}

}  // namespace

std::optional<FileIdentity> IdentityOf(const std::string& host_name) {
  struct stat status {};
  if (host_name.empty() || file_system::Status(host_name.c_str(), &status) != 0 ||
      !S_ISREG(status.st_mode))
    return std::nullopt;
  return IdentityOfStatus(status);
}

KnownFile KnowFile(const std::string& host_name) {
  return ReadKnownFile(host_name).value_or(KnownFile{host_name, std::nullopt, std::nullopt});
}

KnownFileState CheckKnownFile(KnownFile& file) {
  const auto identity = IdentityOf(file.HostName);
  if (!file.Identity) return identity ? KnownFileState::Changed : KnownFileState::Same;
  if (!identity) return KnownFileState::Missing;
  if (*identity == *file.Identity) return KnownFileState::Same;
  if (!file.Fingerprint) return KnownFileState::Changed;
  const auto now = ReadKnownFile(file.HostName);
  if (!now) return KnownFileState::Missing;
  if (now->Fingerprint != file.Fingerprint) return KnownFileState::Changed;
  // Comes from the open that gave the matching bytes; the identity taken above may belong to a
  // file replaced since.
  file.Identity = now->Identity;
  return KnownFileState::Same;
}

}  // namespace pagedit
