/*
 * Writes zip archives for tests through minizip, compressing each entry with raw deflate here and
 * passing the bytes on in raw mode, so the CRC and size overrides reach the headers unchanged.
 * Each Entry also sets its DOS time, attributes, version-made-by and local extra bytes. ExtraBlock
 * and UtBlock build those extra bytes little-endian. ReadFile, WriteFile and CentralHeaders let a
 * test read back, locate and patch the written bytes.
 */
#include "zip_builder.h"

#include <zip.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <sstream>

namespace testzip {
namespace {

// The negative window size gives deflate data without a zlib header, as zip entries store it. The
// buffer is deflateBound plus spare bytes, so one Z_FINISH call fits all the output and total_out
// is its length.
std::string RawDeflate(const std::string& in) {
  z_stream s{};
  deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&s, in.size()) + 16, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  s.avail_in = static_cast<uInt>(in.size());
  s.next_out = reinterpret_cast<Bytef*>(out.data());
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

// Writes the low byte first, the byte order zip headers use.
void Put16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>(v >> 8);
}

}  // namespace

bool Write(const std::string& path, const std::vector<Entry>& entries) {
  zipFile zf = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
  if (!zf) return false;
  bool ok = true;
  for (const Entry& e : entries) {
    zip_fileinfo info{};
    info.dosDate = e.dosDateTime;
    info.external_fa = e.externalAttributes;
    std::string compressed = RawDeflate(e.data);
    // Raw mode is set (the 1 argument), so minizip stores the compressed bytes as given and takes
    // the size and CRC at close. versionMadeBy reaches the central header.
    ok = ok && zipOpenNewFileInZip4_64(zf, e.name.c_str(), &info, e.localExtra.empty() ? nullptr : e.localExtra.data(),
                                       static_cast<uInt>(e.localExtra.size()), nullptr, 0, nullptr, Z_DEFLATED,
                                       Z_DEFAULT_COMPRESSION, 1, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY, nullptr, 0,
                                       e.versionMadeBy, 0, 0) == ZIP_OK;
    ok = ok && zipWriteInFileInZip(zf, compressed.data(), static_cast<unsigned>(compressed.size())) == ZIP_OK;
    // The real CRC of the uncompressed data is used unless crcOverride is set. sizeOverride
    // replaces the declared size the same way.
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()));
    ok = ok && zipCloseFileInZipRaw64(zf, e.sizeOverride.value_or(e.data.size()), e.crcOverride.value_or(crc)) == ZIP_OK;
  }
  // The archive is closed even after a failed entry. Once ok is false, short-circuiting skips the
  // remaining calls.
  return zipClose(zf, nullptr) == ZIP_OK && ok;
}

std::string ExtraBlock(std::uint16_t tag, const std::string& data) {
  std::string s;
  Put16(s, tag);
  Put16(s, static_cast<std::uint16_t>(data.size()));
  return s + data;
}

// Each time follows the flag byte as four little-endian bytes. A negative value keeps its
// two's-complement bits.
std::string UtBlock(std::uint8_t flags, const std::vector<std::int32_t>& times) {
  std::string d(1, static_cast<char>(flags));
  for (std::int32_t t : times) {
    std::uint32_t u = static_cast<std::uint32_t>(t);
    for (int i = 0; i < 4; ++i) d += static_cast<char>((u >> (8 * i)) & 0xFF);
  }
  return ExtraBlock(0x5455, d);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::size_t> CentralHeaders(const std::string& zip) {
  std::vector<std::size_t> out;
  // Each search resumes one byte past the last hit, so every occurrence is found, including bytes
  // inside entry data that only look like a header.
  for (std::size_t p = zip.find("PK\x01\x02"); p != std::string::npos; p = zip.find("PK\x01\x02", p + 1)) {
    out.push_back(p);
  }
  return out;
}

}  // namespace testzip
