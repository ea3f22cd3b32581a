#include "app/report_place.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "platform/path_separator.h"
#include "test_support.h"
#include "text/error.h"

namespace zestawnica {
namespace {

// The report's path in folder, joined as the system joins paths.
std::string ReportIn(const std::string& folder) { return folder + kPathSeparator + "wkz_zestawnica.txt"; }

// A folder that cannot take a file, whoever runs the test: it does not exist.
std::string MissingFolder(const testing::TempDir& dir) { return dir.File("missing"); }

TEST(ReportPlaceTest, ProgramFolderFirstThenBesideTheParcels) {
  testing::TempDir program;
  testing::TempDir parcels;
  const ReportTarget in_program = WindowReportTarget(testing::Utf8Of(program.path()), testing::Utf8Of(parcels.path()));
  EXPECT_EQ(in_program.path, ReportIn(testing::Utf8Of(program.path())));
  EXPECT_EQ(in_program.shown_name, "wkz_zestawnica.txt");  // the closing box as it always was

  const ReportTarget beside = WindowReportTarget(MissingFolder(program), testing::Utf8Of(parcels.path()));
  EXPECT_EQ(beside.path, ReportIn(testing::Utf8Of(parcels.path())));
  EXPECT_EQ(beside.shown_name, ReportIn(testing::Utf8Of(parcels.path())));  // the full path, to be found

  // An installed program's folder is never written, even where it could be.
  const ReportTarget installed = WindowReportTarget(std::nullopt, testing::Utf8Of(parcels.path()));
  EXPECT_EQ(installed.path, ReportIn(testing::Utf8Of(parcels.path())));
  EXPECT_EQ(installed.shown_name, ReportIn(testing::Utf8Of(parcels.path())));
}

TEST(ReportPlaceTest, NeitherFolderNamesThePathsTried) {
  testing::TempDir dir;
  const std::string program = MissingFolder(dir);
  const std::string parcels = dir.File("gone");
  try {
    WindowReportTarget(program, parcels);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(std::string(error.what()),
              "Nie można utworzyć pliku wyniku: " + ReportIn(program) + ", " + ReportIn(parcels));
  }
  try {
    WindowReportTarget(program, program);
    FAIL() << "no error";
  } catch (const Error& error) {  // one folder is named once
    EXPECT_EQ(std::string(error.what()), "Nie można utworzyć pliku wyniku: " + ReportIn(program));
  }
  try {
    WindowReportTarget(std::nullopt, parcels);
    FAIL() << "no error";
  } catch (const ReportPlaceError& error) {  // with the system's reason for the last folder
    EXPECT_EQ(std::string(error.what()), "Nie można utworzyć pliku wyniku: " + ReportIn(parcels));
    EXPECT_EQ(error.reason(), SystemErrorReason(ENOENT));
  }
}

TEST(ReportPlaceTest, DialogsStartWhereTheReportGoes) {
  testing::TempDir program;
  const std::string folder = testing::Utf8Of(program.path());
  EXPECT_EQ(DialogStartFolder(folder, "/praca"), folder);
  EXPECT_EQ(DialogStartFolder(MissingFolder(program), "/praca"), "/praca");
  EXPECT_EQ(DialogStartFolder(std::nullopt, "/praca"), "/praca");  // installed
}

TEST(ReportPlaceTest, CanCreateFilesIn) {
  testing::TempDir dir;
  testing::WriteWholeFile(dir.File("plain"), "");
  EXPECT_TRUE(CanCreateFilesIn(testing::Utf8Of(dir.path())));
  EXPECT_TRUE(CanCreateFilesIn(""));  // the working folder of the tests
  EXPECT_FALSE(CanCreateFilesIn(MissingFolder(dir)));
  EXPECT_FALSE(CanCreateFilesIn(dir.File("plain")));  // a file is no folder
}

}  // namespace
}  // namespace zestawnica
