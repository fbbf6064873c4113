#include "test_certs.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdio>
#include <stdexcept>

namespace {

EVP_PKEY* NewKey() {
  EVP_PKEY* key = EVP_EC_gen("P-256");
  if (!key) throw std::runtime_error("key generation failed");
  return key;
}

void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
  if (!ext) throw std::runtime_error("extension failed");
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

X509* NewCert(EVP_PKEY* key, const std::string& cn, long serial, int fromDays, int toDays) {
  X509* cert = X509_new();
  X509_set_version(cert, 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert), serial);
  X509_gmtime_adj(X509_getm_notBefore(cert), static_cast<long>(fromDays) * 86400);
  X509_gmtime_adj(X509_getm_notAfter(cert), static_cast<long>(toDays) * 86400);
  X509_set_pubkey(cert, key);
  X509_NAME* name = X509_get_subject_name(cert);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                             reinterpret_cast<const unsigned char*>(cn.c_str()), -1, -1, 0);
  return cert;
}

void WritePem(const std::filesystem::path& path, X509* cert, EVP_PKEY* key) {
  FILE* f = std::fopen(path.c_str(), "w");
  if (!f) throw std::runtime_error("cannot write " + path.string());
  if (cert) PEM_write_X509(f, cert);
  if (key) PEM_write_PrivateKey(f, key, nullptr, nullptr, 0, nullptr, nullptr);
  std::fclose(f);
}

}  // namespace

TestCerts::TestCerts(const std::filesystem::path& folder) : m_folder(folder) {
  EVP_PKEY* key = NewKey();
  X509* ca = NewCert(key, "Test CA", 1, -1, 30);
  X509_set_issuer_name(ca, X509_get_subject_name(ca));
  AddExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
  AddExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
  AddExtension(ca, ca, NID_subject_key_identifier, "hash");
  X509_sign(ca, key, EVP_sha256());
  m_caFile = folder / "ca.pem";
  WritePem(m_caFile, ca, nullptr);
  m_caKey = key;
  m_caCert = ca;
}

TestCerts::~TestCerts() {
  EVP_PKEY_free(static_cast<EVP_PKEY*>(m_caKey));
  X509_free(static_cast<X509*>(m_caCert));
}

TestCertFiles TestCerts::Server(const std::string& stem, const std::string& dnsName,
                                int fromDays, int toDays, bool selfSigned) {
  static long serial = 100;
  EVP_PKEY* key = NewKey();
  X509* cert = NewCert(key, dnsName, ++serial, fromDays, toDays);
  X509* issuer = selfSigned ? cert : static_cast<X509*>(m_caCert);
  EVP_PKEY* signer = selfSigned ? key : static_cast<EVP_PKEY*>(m_caKey);
  X509_set_issuer_name(cert, X509_get_subject_name(issuer));
  AddExtension(cert, issuer, NID_basic_constraints, "CA:FALSE");
  AddExtension(cert, issuer, NID_ext_key_usage, "serverAuth");
  AddExtension(cert, issuer, NID_subject_alt_name, ("DNS:" + dnsName).c_str());
  X509_sign(cert, signer, EVP_sha256());
  TestCertFiles files{m_folder / (stem + ".pem"), m_folder / (stem + ".key")};
  WritePem(files.cert, cert, nullptr);
  WritePem(files.key, nullptr, key);
  X509_free(cert);
  EVP_PKEY_free(key);
  return files;
}
