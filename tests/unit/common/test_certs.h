#pragma once
// Certificates made at test time: a test CA and server certificates, written as PEM files.
#include <filesystem>
#include <string>

struct TestCertFiles {
  std::filesystem::path cert;
  std::filesystem::path key;
};

class TestCerts {
 public:
  // Creates a CA ("Test CA") in `folder`.
  explicit TestCerts(const std::filesystem::path& folder);
  ~TestCerts();

  const std::filesystem::path& CaFile() const { return m_caFile; }

  // A server certificate for `dnsName`, valid from `fromDays` to `toDays` days from now, signed
  // by the CA or (selfSigned) by its own key.
  TestCertFiles Server(const std::string& stem, const std::string& dnsName, int fromDays,
                       int toDays, bool selfSigned);

 private:
  std::filesystem::path m_folder;
  std::filesystem::path m_caFile;
  void* m_caKey = nullptr;
  void* m_caCert = nullptr;
};
