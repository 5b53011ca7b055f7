/*
 * Checks RegStore, which keeps registry-style values in REGEDIT4 text files: a hive for the
 * current user and, for the local machine, a writable overlay read over a package file it leaves
 * unchanged. Reads give the caller's default unless the value exists with the asked type, and key
 * paths and value names ignore case. A successful write replaces the whole file. A damaged hive is
 * read as far as it goes, one that is no hive is set aside as .bad on the first write, and a file
 * or folder that cannot be read or written leaves defaults and refused writes.
 */
#include "settings/reg_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>

#include "settings_test_env.h"

using ovsettings::RegPaths;
using ovsettings::RegRoot;
using ovsettings::RegStore;
using ovsettings::VORN_REG_SECTION;

namespace {

const QString kKey = "\\Software\\Vorn Software\\OrvixViewer_3.0\\Test";
// One value of each stored type, all holding 42, so reading a value as the wrong type shows up as
// the caller's default.
const QByteArray kSeed =
    "REGEDIT4\n\n"
    "[Software\\Vorn Software\\OrvixViewer_3.0\\Test]\n"
    "\"Dword\"=dword:0000002a\n"
    "\"Text\"=\"42\"\n"
    "\"Bytes\"=hex:2a,00,00,00\n";

// Gives 0 when stat fails; a changed inode shows that a write put a new file in place rather than
// rewriting the old one.
ino_t inodeOf(const QString& file) {
  struct stat info {};
  return stat(file.toLocal8Bit().constData(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace

using RegStoreTest = SettingsTest;

TEST_F(RegStoreTest, ReadsOnlyValuesOfTheAskedType) {
  writeFile(currentUserFile(), kSeed);
  const RegStore store;
  struct Case {
    const char* name;
    quint32 dword;
    QString text;
    bool binary;
  };
  // Dword answers readDword, readInteger and readBoolean; Text answers only readString and Bytes
  // only the binary reads; everything else gives the default 7 or "default".
  const Case cases[] = {
      {"Dword", 42, "default", false},
      {"Text", 7, "42", false},
      {"Bytes", 7, "default", true},
      {"Missing", 7, "default", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(store.readDword(kKey, c.name, 7), c.dword);
    EXPECT_EQ(store.readInteger(kKey, c.name, 7), static_cast<qint32>(c.dword));
    EXPECT_EQ(store.readBoolean(kKey, c.name, false), c.dword == 42);
    EXPECT_EQ(store.readString(kKey, c.name, "default"), c.text);
    quint32 bytes = 0;
    // The buffer is filled only when the value is binary, so it stays 0 for the others.
    EXPECT_EQ(store.readBinary(kKey, c.name, &bytes, sizeof bytes), c.binary);
    EXPECT_EQ(bytes, c.binary ? 42u : 0u);
    EXPECT_EQ(store.readBytes(kKey, c.name).has_value(), c.binary);
    EXPECT_EQ(store.valueExists(kKey, c.name), QString(c.name) != "Missing");
  }
}

TEST_F(RegStoreTest, BinaryReadsNeedTheExactLength) {
  writeFile(currentUserFile(), kSeed);
  const RegStore store;
  // Lengths 0, 3 and 5 fail and leave the buffer untouched; only the stored length 4 copies, and
  // nothing past those four bytes changes.
  for (const qsizetype length : {0, 3, 5, 4}) {
    SCOPED_TRACE(length);
    char buffer[8] = {'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u'};
    const bool read = store.readBinary(kKey, "Bytes", buffer, length);
    EXPECT_EQ(read, length == 4);
    EXPECT_EQ(QByteArray(buffer, 8),
              read ? QByteArray("\x2a\0\0\0uuuu", 8) : QByteArray("uuuuuuuu"));
  }
}

TEST_F(RegStoreTest, NamesIgnoreCase) {
  RegStore store;
  ASSERT_TRUE(store.writeInteger(kKey, "Fit1", 1));
  // The upper-case key and name reach the value written as Fit1 and overwrite it rather than
  // adding a second one.
  ASSERT_TRUE(store.writeInteger(kKey.toUpper(), "FIT1", 2));
  ASSERT_TRUE(store.writeInteger(kKey.toLower(), "Fit2", 3));
  EXPECT_EQ(store.readInteger(kKey.toLower(), "fit1", 0), 2);
  EXPECT_TRUE(store.keyExists(kKey.toUpper()));

  const QByteArray text = readFile(currentUserFile());
  EXPECT_EQ(text.count('['), 1) << text.constData();
  // The file keeps the first spelling of the section and of the name, with the latest value 2.
  EXPECT_TRUE(
      text.contains("[Software\\Vorn Software\\OrvixViewer_3.0\\Test]\n"
                    "\"Fit1\"=dword:00000002\n\"Fit2\"=dword:00000003\n"))
      << text.constData();

  // Deletion ignores case too and leaves the other value in place.
  EXPECT_TRUE(store.deleteValue(kKey.toUpper(), "fIT1"));
  EXPECT_FALSE(store.valueExists(kKey, "Fit1"));
  EXPECT_TRUE(store.valueExists(kKey, "Fit2"));
}

TEST_F(RegStoreTest, EveryTypeRoundTripsThroughTheFile) {
  QByteArray pattern(256, '\0');
  for (int i = 0; i < pattern.size(); ++i) pattern[i] = static_cast<char>(i);
  // 256 × 400 = 102400 bytes, many continuation lines of hex, all of which must read back.
  const QByteArray large = pattern.repeated(400);
  struct Case {
    QString name;
    QVariant value;
  };
  const Case cases[] = {
      {"Zero", QVariant::fromValue(0u)},
      {"Top bit", QVariant::fromValue(0x80000000u)},
      {"All bits", QVariant::fromValue(0xFFFFFFFFu)},
      {"Save All Files To ", QString("C:\\")},
      {"Empty text", QString("")},
      {"quote \" in a name", QString("say \"hi\"")},
      {"back\\slash", QString("\\\\server\\share\\")},
      {QString::fromUtf8("ünï ✓"), QString::fromUtf8("画像 ünïcödé ✓")},
      {"Lines", QString("one\ntwo\r\n\tthree")},
      {"Empty binary", QByteArray()},
      {"One byte", QByteArray(1, '\0')},
      {"Every byte", pattern},
      {"Large binary", large},
  };
  {
    // The writer is gone before the reader is made, so the reader sees only what reached the file.
    RegStore writer;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name.toStdString());
      switch (c.value.typeId()) {
        case QMetaType::UInt:
          EXPECT_TRUE(writer.writeDword(kKey, c.name, c.value.toUInt()));
          break;
        case QMetaType::QString:
          EXPECT_TRUE(writer.writeString(kKey, c.name, c.value.toString()));
          break;
        // The remaining cases hold a QByteArray and are written as binary.
        default:
          EXPECT_TRUE(writer.writeBinary(kKey, c.name, c.value.toByteArray()));
      }
    }
  }
  const RegStore reader;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name.toStdString());
    switch (c.value.typeId()) {
      case QMetaType::UInt:
        EXPECT_EQ(reader.readDword(kKey, c.name, 7), c.value.toUInt());
        break;
      case QMetaType::QString:
        EXPECT_EQ(reader.readString(kKey, c.name, "default"), c.value.toString());
        break;
      default:
        EXPECT_EQ(reader.readBytes(kKey, c.name), c.value.toByteArray());
    }
  }
}

TEST_F(RegStoreTest, IntegersAndBooleansAreDwords) {
  RegStore store;
  ASSERT_TRUE(store.writeInteger(kKey, "Left", -8));
  ASSERT_TRUE(store.writeBoolean(kKey, "State", true));
  EXPECT_EQ(store.readInteger(kKey, "Left", 0), -8);
  // An integer is stored as a DWORD in two's complement, so -8 reads back as 0xFFFFFFF8.
  EXPECT_EQ(store.readDword(kKey, "Left", 0), 0xFFFFFFF8u);
  EXPECT_EQ(store.readDword(kKey, "State", 0), 1u);
  // A boolean is written as 1, and any non-zero DWORD such as 2 reads as true.
  ASSERT_TRUE(store.writeDword(kKey, "State", 2));
  EXPECT_TRUE(store.readBoolean(kKey, "State", false));
}

TEST_F(RegStoreTest, AWriteReplacesAValueOfAnotherType) {
  RegStore store;
  ASSERT_TRUE(store.writeString(kKey, "Width", "wide"));
  ASSERT_TRUE(store.writeInteger(kKey, "Width", 250));
  // Writing the integer replaced the string, so a string read now gives the default.
  EXPECT_EQ(store.readString(kKey, "Width", "default"), "default");
  EXPECT_EQ(store.readInteger(kKey, "Width", 0), 250);
}

TEST_F(RegStoreTest, TheEmptyNameIsTheKeysDefaultValue) {
  RegStore store;
  ASSERT_TRUE(store.writeString(kKey, "", "shown"));
  EXPECT_EQ(store.readString(kKey, "", {}), "shown");
  // The empty name is written as @ in the file.
  EXPECT_TRUE(readFile(currentUserFile()).contains("\n@=\"shown\"\n"));
}

TEST_F(RegStoreTest, WritesReplaceTheFileAndLeaveNothingBeside) {
  RegStore store;
  ASSERT_TRUE(store.writeInteger(kKey, "A", 1));
  const ino_t first = inodeOf(currentUserFile());
  ASSERT_TRUE(store.writeInteger(kKey, "B", 2));
  // The second write put a new file in place rather than changing the old one, and no temporary or
  // hidden file is left beside it.
  EXPECT_NE(inodeOf(currentUserFile()), first);
  EXPECT_EQ(QDir(registryDir()).entryList(QDir::Files | QDir::Hidden),
            QStringList{"HKEY_CURRENT_USER.reg"});
}

TEST_F(RegStoreTest, DeleteKeyTreeTakesTheSubkeyOnly) {
  RegStore store;
  ASSERT_TRUE(store.writeInteger(kKey + "\\Sub\\Deep", "A", 1));
  ASSERT_TRUE(store.writeInteger(kKey + "\\Sub", "B", 2));
  ASSERT_TRUE(store.writeInteger(kKey, "Sub", 3));  // a value named like the subkey
  ASSERT_TRUE(store.writeInteger(kKey + "\\Subway", "C", 4));

  // The subkey name is matched without case; the value named Sub in the parent and the sibling key
  // Subway, which only shares the prefix, stay.
  EXPECT_TRUE(store.deleteKeyTree(kKey, "sub"));
  EXPECT_FALSE(store.keyExists(kKey + "\\Sub"));
  EXPECT_FALSE(store.keyExists(kKey + "\\Sub\\Deep"));
  EXPECT_EQ(store.readInteger(kKey, "Sub", 0), 3);
  EXPECT_EQ(store.readInteger(kKey + "\\Subway", "C", 0), 4);
  // A subkey that is already gone counts as deleted, while an empty subkey name is refused.
  EXPECT_TRUE(store.deleteKeyTree(kKey, "Sub"));  // already gone
  EXPECT_FALSE(store.deleteKeyTree(kKey, ""));

  EXPECT_TRUE(store.deleteValue(kKey, "Sub"));
  // kKey itself now holds no value but still exists, because a key below it holds one.
  EXPECT_TRUE(store.keyExists(kKey));  // Subway still holds a value
}

TEST_F(RegStoreTest, ACorruptFileGivesDefaultsAndAWorkingStore) {
  struct Case {
    const char* what;
    QByteArray text;
    qint32 kept;  // the value of "Kept" afterwards
    bool setAside;
  };
  // Garbage is set aside as .bad and nothing is read from it; a hive with damaged lines keeps its
  // readable values and is not set aside. In both, Fit1 is unreadable and reads as the default
  // true.
  const Case cases[] = {
      {"binary garbage",
       QByteArray("\x7f"
                  "ELF\x02\x01\x01\0\0\0\xff\xfe[\n\"",
                  16),
       0, true},
      {"damaged lines among good ones",
       "REGEDIT4\n[Software\\Vorn Software\\OrvixViewer_3.0\\Test]\n\"Fit1\"=dword:zz\n"
       "\"Kept\"=dword:00000005\n\"Half\"=hex:01,0",
       5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears the .bad file of the previous case so the check below sees only this one.
    QFile::remove(currentUserFile() + ".bad");
    writeFile(currentUserFile(), c.text);
    {
      // The store is destroyed before the file is reopened, so the reopened store reads only what
      // the write left in the file.
      RegStore store;
      EXPECT_TRUE(store.readBoolean(kKey, "Fit1", true));
      EXPECT_EQ(store.readInteger(kKey, "Kept", 0), c.kept);
      EXPECT_TRUE(store.writeInteger(kKey, "Fit1", 0));
    }
    const RegStore reopened;
    EXPECT_FALSE(reopened.readBoolean(kKey, "Fit1", true));
    EXPECT_EQ(reopened.readInteger(kKey, "Kept", 0), c.kept);
    // The write replaced the damaged file with a complete hive.
    EXPECT_TRUE(readFile(currentUserFile()).startsWith("REGEDIT4\n"));
    EXPECT_EQ(QFileInfo::exists(currentUserFile() + ".bad"), c.setAside);
  }
}

TEST_F(RegStoreTest, AFileThatIsNoHiveIsKeptAsBadOnceAndTheStoreStartsFromDefaults) {
  // Lines that would parse, but nothing says the file is a hive.
  const QByteArray notAHive = QByteArray(
                                  "\x7f"
                                  "ELF\x02\x01\0\0\xff\xfe\n",
                                  11) +
                              "[Software\\Vorn Software\\OrvixViewer_3.0\\Test]\n"
                              "\"Width\"=dword:00000005\n";
  struct Case {
    const char* what;
    QString file;
    RegRoot root;
  };
  const Case cases[] = {
      {"the user's hive", currentUserFile(), RegRoot::kCurrentUser},
      {"the machine overlay", overlayFile(), RegRoot::kLocalMachine},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const QString bad = c.file + ".bad";
    // An older .bad file is there to show that the new one replaces it.
    writeFile(bad, "an older one");
    writeFile(c.file, notAHive);
    RegStore store;
    // The values of a file that is no hive are ignored, so Width gives the default.
    EXPECT_EQ(store.readInteger(kKey, "Width", 250, c.root), 250);
    ASSERT_TRUE(store.writeInteger(kKey, "Height", 1, c.root));
    // After the first write the .bad file holds the non-hive text in place of the older one.
    EXPECT_EQ(readFile(bad), notAHive);
    // The new file is a hive: it stays where it is.
    ASSERT_TRUE(store.writeInteger(kKey, "Height", 2, c.root));
    EXPECT_EQ(readFile(bad), notAHive);
    EXPECT_TRUE(readFile(c.file).startsWith("REGEDIT4\n"));
    EXPECT_EQ(store.readInteger(kKey, "Height", 0, c.root), 2);
    EXPECT_EQ(store.readInteger(kKey, "Width", 250, c.root), 250);
  }
}

TEST_F(RegStoreTest, AnUnreadableHiveGivesDefaultsAndRefusesWrites) {
  // A folder at the hive's path can be neither read nor replaced: reads give defaults, writes fail
  // and the folder stays.
  ASSERT_TRUE(QDir().mkpath(currentUserFile()));  // a folder where the file should be
  RegStore store;
  EXPECT_EQ(store.readInteger(kKey, "Width", 250), 250);
  EXPECT_FALSE(store.writeInteger(kKey, "Width", 300));
  EXPECT_FALSE(store.valueExists(kKey, "Width"));
  EXPECT_TRUE(QFileInfo(currentUserFile()).isDir());
}

TEST_F(RegStoreTest, AnUnwritableFolderGivesDefaultsAndRefusesWrites) {
  // A file in the way stops even root from making the folder.
  writeFile(path("blocker"), "x");
  setVariable("ORVIX_REGISTRY_DIR", path("blocker/registry"));
  RegStore store;
  EXPECT_EQ(store.readInteger(kKey, "Width", 250), 250);
  EXPECT_FALSE(store.writeInteger(kKey, "Width", 300));
  // Writes for the local machine fail the same way.
  EXPECT_FALSE(store.writeString(kKey, "Name", "x", RegRoot::kLocalMachine));
  // Nothing of the failed write lingers in memory.
  EXPECT_EQ(store.readInteger(kKey, "Width", 250), 250);
  EXPECT_FALSE(store.keyExists(kKey));
  EXPECT_TRUE(store.deleteKeyTree(kKey, "Sub"));  // nothing there to delete
}

TEST_F(RegStoreTest, AnUnwritableSettingsFolderIsReportedOnceOverManyWrites) {
  // Collects the reports; the store is silent again however the test ends.
  struct Reported {
    Reported() {
      RegStore::setWriteFailureReporter([this](const QString& line) { lines.append(line); });
    }
    ~Reported() { RegStore::setWriteFailureReporter(nullptr); }
    QStringList lines;
  };
  struct Case {
    const char* what;
    QString folder;
    bool readOnly;  // else a file stands where the folder should be
  };
  const Case cases[] = {
      {"a file in the folder's place", path("blocker/registry"), false},
      {"a read-only folder", registryDir(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.readOnly && geteuid() == 0) continue;  // root writes into read-only folders
    if (c.readOnly) {
      ASSERT_TRUE(QDir().mkpath(c.folder));
      ASSERT_EQ(chmod(c.folder.toLocal8Bit().constData(), 0555), 0);
    } else {
      writeFile(path("blocker"), "x");
    }
    setVariable("ORVIX_REGISTRY_DIR", c.folder);
    Reported reported;
    RegStore store;
    // Four writes fail, through two stores and both roots, yet each case must see exactly one
    // reported line.
    EXPECT_FALSE(store.writeInteger(kKey, "Width", 300));
    EXPECT_FALSE(store.writeString(kKey, "Name", "x"));
    EXPECT_FALSE(store.writeInteger(kKey, "Width", 301, RegRoot::kLocalMachine));
    EXPECT_FALSE(RegStore().writeInteger(kKey, "Width", 302));
    // The folder is made writable again before the assertions, so a failed one still leaves it
    // writable.
    if (c.readOnly) chmod(c.folder.toLocal8Bit().constData(), 0755);
    ASSERT_EQ(reported.lines.size(), 1);
    // The report names the folder in its cleaned form.
    EXPECT_TRUE(reported.lines[0].contains(QDir::cleanPath(c.folder)))
        << reported.lines[0].toStdString();
  }
}

TEST_F(RegStoreTest, AReadOnlyHiveKeepsItsValuesAndRefusesWrites) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  // Both the file and its folder are read-only, so the hive can be neither rewritten nor replaced.
  writeFile(currentUserFile(), kSeed);
  ASSERT_EQ(chmod(currentUserFile().toLocal8Bit().constData(), 0444), 0);
  ASSERT_EQ(chmod(registryDir().toLocal8Bit().constData(), 0555), 0);
  RegStore store;
  EXPECT_EQ(store.readDword(kKey, "Dword", 0), 42u);
  EXPECT_FALSE(store.writeDword(kKey, "Dword", 1));
  EXPECT_FALSE(store.deleteValue(kKey, "Dword"));
  // The refused write and delete leave the value in memory, and the file byte for byte as before.
  EXPECT_EQ(store.readDword(kKey, "Dword", 0), 42u);
  EXPECT_EQ(readFile(currentUserFile()), kSeed);
  chmod(registryDir().toLocal8Bit().constData(), 0755);
}

TEST_F(RegStoreTest, AHiveThatCannotBeReadIsNeverOverwritten) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads unreadable files";
  writeFile(currentUserFile(), kSeed);
  // Mode 0200 makes the file write-only: reads give the default, and writes and deletes are
  // refused so a hive the store could not read is never replaced.
  ASSERT_EQ(chmod(currentUserFile().toLocal8Bit().constData(), 0200), 0);
  RegStore store;
  EXPECT_EQ(store.readDword(kKey, "Dword", 7), 7u);
  EXPECT_FALSE(store.writeDword(kKey, "Other", 1));
  EXPECT_FALSE(store.deleteValue(kKey, "Dword"));
  ASSERT_EQ(chmod(currentUserFile().toLocal8Bit().constData(), 0644), 0);
  EXPECT_EQ(readFile(currentUserFile()), kSeed);
}

TEST_F(RegStoreTest, LocalMachineWritesGoToTheOverlay) {
  const QByteArray package =
      "REGEDIT4\n\n"
      "[Software\\Vorn Software\\OrvixViewer_3.0\\Update]\n"
      "\"ID\"=\"ABCDEFGHIJKLMNOPQ\"\n"
      "\"Build\"=dword:0000024e\n"
      "\"CDROM\"=\"D:\\\\\"\n";
  writeFile(packageFile(), package);
  // The package file is read-only; the store reads it, but local-machine writes go to the overlay.
  ASSERT_EQ(chmod(packageFile().toLocal8Bit().constData(), 0444), 0);
  const QString update = "\\Software\\Vorn Software\\OrvixViewer_3.0\\Update";
  RegStore store;

  // The name id matches ID without case.
  EXPECT_EQ(store.readString(update, "id", {}, RegRoot::kLocalMachine), "ABCDEFGHIJKLMNOPQ");
  EXPECT_TRUE(store.keyExists(update, RegRoot::kLocalMachine));
  EXPECT_FALSE(store.keyExists(update));  // HKEY_CURRENT_USER is another hive

  ASSERT_TRUE(store.writeString(update, "ID", "overlay", RegRoot::kLocalMachine));
  ASSERT_TRUE(store.writeString(update, "Build", "not a dword", RegRoot::kLocalMachine));
  // Both writes went to the overlay; the package is unchanged.
  EXPECT_EQ(readFile(packageFile()), package);
  EXPECT_EQ(store.readString(update, "ID", {}, RegRoot::kLocalMachine), "overlay");
  // The overlay's string hides the package's DWORD.
  EXPECT_EQ(store.readDword(update, "Build", 0, RegRoot::kLocalMachine), 0u);

  // A value found only in the package cannot be deleted and stays.
  EXPECT_FALSE(store.deleteValue(update, "CDROM", RegRoot::kLocalMachine));
  EXPECT_TRUE(store.valueExists(update, "CDROM", RegRoot::kLocalMachine));
  // Deleting the overlay's value shows the package's again, so the value is not gone.
  EXPECT_FALSE(store.deleteValue(update, "Build", RegRoot::kLocalMachine));
  EXPECT_EQ(store.readDword(update, "Build", 0, RegRoot::kLocalMachine), 0x24eu);
  // The key tree cannot go while the package still holds it.
  EXPECT_FALSE(
      store.deleteKeyTree("\\Software\\Vorn Software", "OrvixViewer_3.0", RegRoot::kLocalMachine));
  EXPECT_EQ(readFile(packageFile()), package);
}

TEST_F(RegStoreTest, RecordsUseTheRootOfTheirLocation) {
  RegStore store;
  VORN_REG_SECTION machine{static_cast<quint32>(RegRoot::kLocalMachine), "\\Software\\Test",
                           "Record"};
  const quint32 record = 0x01020304;
  // The record is written under the root its location names, so only the machine overlay changes
  // and the user hive is never created.
  ASSERT_TRUE(store.writeRecord(machine, record));
  quint32 back = 0;
  EXPECT_TRUE(store.readRecord(machine, back));
  EXPECT_EQ(back, record);
  // The record's bytes are stored as they lie in memory, so 0x01020304 is 04 03 02 01 here.
  EXPECT_EQ(store.readBytes("\\Software\\Test", "Record", RegRoot::kLocalMachine),
            QByteArray("\x04\x03\x02\x01"));
  EXPECT_FALSE(QFileInfo::exists(currentUserFile()));

  VORN_REG_SECTION unknown = machine;
  // A root key the store does not know makes read, write and delete all fail.
  unknown.rootKey = 0x80000003;
  EXPECT_FALSE(store.readRecord(unknown, back));
  EXPECT_FALSE(store.writeRecord(unknown, record));
  EXPECT_FALSE(store.deleteRecord(unknown));
  EXPECT_TRUE(store.deleteRecord(machine));
  // After deleteRecord the record is no longer there to read.
  EXPECT_FALSE(store.readRecord(machine, back));
}

TEST_F(RegStoreTest, HivesLiveWhereTheEnvironmentSays) {
  const RegPaths moved = RegPaths::fromEnvironment();
  // With the fixture's environment, the three paths match the fixture's hive files.
  EXPECT_EQ(moved.currentUser, currentUserFile());
  EXPECT_EQ(moved.localMachineOverlay, overlayFile());
  EXPECT_EQ(moved.localMachinePackage, packageFile());

  // Without ORVIX_REGISTRY_DIR the user hive and overlay go under config/orvixview and the package
  // stays at a fixed /etc path; a write then creates the user hive there.
  unsetenv("ORVIX_REGISTRY_DIR");
  const RegPaths normal = RegPaths::fromEnvironment();
  EXPECT_EQ(normal.currentUser, path("config/orvixview/HKEY_CURRENT_USER.reg"));
  EXPECT_EQ(normal.localMachineOverlay, path("config/orvixview/HKEY_LOCAL_MACHINE.reg"));
  EXPECT_EQ(normal.localMachinePackage, "/etc/orvixview/HKEY_LOCAL_MACHINE.reg");
  RegStore store;
  ASSERT_TRUE(store.writeInteger(kKey, "Width", 1));
  EXPECT_TRUE(QFileInfo::exists(normal.currentUser));
}

TEST_F(RegStoreTest, SubkeysAreTheDirectChildrenOnceEach) {
  RegStore store;
  const QString key = RegStore::sectionPath("Update");
  // A value of the key is no subkey, and 612, with two values, and 613, reached only through
  // 613\Deep, are each listed once.
  store.writeString(key, "Build", "612");  // a value of the key itself is no subkey
  store.writeBoolean(key + "\\612", "Toolbars", false);
  store.writeBoolean(key + "\\613\\Deep", "Toolbars", false);
  store.writeBoolean(key + "\\612", "Other", true);
  EXPECT_EQ(store.subkeys(key), (QStringList{"612", "613"}));
  // A key that does not exist has no subkeys.
  EXPECT_TRUE(store.subkeys(RegStore::sectionPath("Nothing")).isEmpty());
}
