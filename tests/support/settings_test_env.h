// Every test gets its own registry, XDG and program folders below a fresh temporary folder,
// through the variables the program reads; the old values come back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <array>
#include <cstdlib>
#include <optional>
#include <string>

#include "temp_dir.h"

class SettingsTest : public ::testing::Test {
 protected:
  // The old values are saved before any are overwritten, so TearDown can restore them or unset
  // those that were unset. Only the paths are set here; the folders don't exist until something
  // creates them, for example writeFile.
  void SetUp() override {
    for (size_t i = 0; i < kVariables.size(); ++i) {
      const char* old = std::getenv(kVariables[i]);
      saved_[i] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    setVariable("XDG_CONFIG_HOME", path("config"));
    setVariable("XDG_DATA_HOME", path("data"));
    setVariable("ORVIX_REGISTRY_DIR", registryDir());
    setVariable("ORVIX_PROGRAM_DIR", path("program"));
  }

  void TearDown() override {
    for (size_t i = 0; i < kVariables.size(); ++i) {
      if (saved_[i]) {
        setenv(kVariables[i], saved_[i]->c_str(), 1);
      } else {
        unsetenv(kVariables[i]);
      }
    }
  }

  static void setVariable(const char* name, const QString& value) {
    // The value is passed in the local 8-bit encoding, and an existing variable is overwritten.
    setenv(name, value.toLocal8Bit().constData(), 1);
  }

  QString path(const QString& name) const {
    return QString::fromStdString(temp_.path()) + u'/' + name;
  }
  QString registryDir() const { return path("registry"); }
  QString currentUserFile() const { return registryDir() + "/HKEY_CURRENT_USER.reg"; }
  QString overlayFile() const { return registryDir() + "/HKEY_LOCAL_MACHINE.reg"; }
  QString packageFile() const { return registryDir() + "/etc/HKEY_LOCAL_MACHINE.reg"; }

  static void writeFile(const QString& file, const QByteArray& bytes) {
    // As an ASSERT in a helper, a failure returns only from writeFile. The calling test goes on
    // unless it checks for a fatal failure. Parent folders are created first.
    ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    ASSERT_EQ(out.write(bytes), bytes.size());
  }

  static QByteArray readFile(const QString& file) {
    QFile in(file);
    // A file that can't be opened reads as empty, so a missing file and an empty one look the
    // same.
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
  }

 private:
  static constexpr std::array<const char*, 4> kVariables = {
      "XDG_CONFIG_HOME", "XDG_DATA_HOME", "ORVIX_REGISTRY_DIR", "ORVIX_PROGRAM_DIR"};

  // Googletest builds a new fixture object for each test, so each test gets its own folder, which
  // is removed after TearDown.
  ovtest::TempDir temp_;
  std::array<std::optional<std::string>, kVariables.size()> saved_;
};
