#include <gtest/gtest.h>

#include "lineserver/ServerAddress.h"

namespace tavlin::lineserver {
namespace {

struct AddressCase {
    const char* given;
    const char* shown;
};

class ServerForPeopleTest : public testing::TestWithParam<AddressCase> {};

TEST_P(ServerForPeopleTest, ShowsTheServerWithoutItsPassword) {
    const std::string shown = ServerForPeople(GetParam().given);
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_EQ(shown.find("s3cret"), std::string::npos);
    EXPECT_TRUE(ReadableServer(shown)) << shown;
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, ServerForPeopleTest,
    testing::Values(
        AddressCase{"postgresql://line:s3cret@db.example:5433/records?sslmode=require",
                    "host=db.example port=5433 dbname=records user=line sslmode=require"},
        AddressCase{"host=db.example dbname=records user=line password=s3cret",
                    "host=db.example dbname=records user=line"},
        AddressCase{"host=db.example password='s3cret with spaces' dbname=records",
                    "host=db.example dbname=records"},
        AddressCase{"postgresql:///records?host=/run/pg&password=s3cret",
                    "host=/run/pg dbname=records"},
        AddressCase{"host=db.example application_name='line 3' dbname=o\\'brien",
                    "host=db.example dbname='o\\'brien' application_name='line 3'"}));

TEST(ServerForPeople, AnUnreadableAddressIsNotEchoed) {
    for (const char* given : {"host=db password=s3cret dbname", "postgresql://u:s3cret@[bad"}) {
        EXPECT_FALSE(ReadableServer(given)) << given;
        EXPECT_EQ(ServerForPeople(given).find("s3cret"), std::string::npos) << given;
    }
}

}  // namespace
}  // namespace tavlin::lineserver
