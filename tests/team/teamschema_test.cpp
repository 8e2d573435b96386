// The team schema's migrations on a real server: from an empty database, run again, two at once,
// and a newer schema that this build must leave alone.
#include "teamcluster.h"

#include <thread>

namespace {

// What the schema holds: its tables, views, functions, policies and the version row.
QString SchemaShape(const TRawConnection& aAdmin)
{
    // The ordered string_agg turns the schema into one comparable string. pg_policy is not
    // filtered by namespace, so every policy in the database is included.
    return aAdmin
        .Value("SELECT string_agg(x, ',' ORDER BY x) FROM ("
               " SELECT relname::text AS x FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace"
               "  WHERE nspname = 'quaydesk'"
               " UNION ALL SELECT proname::text FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace"
               "  WHERE nspname = 'quaydesk'"
               " UNION ALL SELECT polname::text FROM pg_policy"
               " UNION ALL SELECT 'version ' || version FROM quaydesk.schema_version) shape")
        .toString();
}

TEST_F(TeamCluster, MigratesAnEmptyDatabaseAndARerunChangesNothing)
{
    {
        TTeamDatabase admin(Setting());
        // On an empty database Migrate returns 0, the version it started from.
        EXPECT_EQ(admin.Migrate(), 0);
    }
    const QString shape = SchemaShape(Admin());
    EXPECT_TRUE(shape.contains("version " + QString::number(TeamSchema::Version))) << shape.toStdString();
    EXPECT_TRUE(shape.contains("purchase_own")) << shape.toStdString();

    TTeamDatabase again(Setting());
    // On a rerun it returns the current version, and the shape must come out identical.
    EXPECT_EQ(again.Migrate(), TeamSchema::Version);
    EXPECT_EQ(SchemaShape(Admin()), shape);
    EXPECT_NO_THROW(again.Open());
}

TEST_F(TeamCluster, TwoMigrationsAtOnceTakeEachStepOnce)
{
    // Each thread uses its own TTeamDatabase and keeps any error in an optional, because an
    // exception leaving a std::thread would end the process.
    const auto migrate = [this](std::optional<ETeamError>* aError) {
        try {
            TTeamDatabase admin(Setting());
            admin.Migrate();
        } catch (const ETeamError& error) {
            aError->emplace(error);
        }
    };
    std::optional<ETeamError> first;
    std::optional<ETeamError> second;
    std::thread one(migrate, &first);
    std::thread two(migrate, &second);
    one.join();
    two.join();
    // gtest evaluates the streamed message only on failure, so first is dereferenced only when it
    // holds an error.
    EXPECT_FALSE(first) << first->what();
    EXPECT_FALSE(second) << second->what();
    // A single version row shows the second migration did not repeat a step the first had taken.
    EXPECT_EQ(Admin().Value("SELECT count(*) FROM quaydesk.schema_version").toInt(), 1);
    EXPECT_EQ(Admin().Value("SELECT version FROM quaydesk.schema_version").toInt(), TeamSchema::Version);
}

TEST_F(TeamCluster, ADatabaseWithoutTheSchemaIsSaidSoAndLeftAsItIs)
{
    TTeamDatabase desk(Setting());
    try {
        desk.Open();
        FAIL() << "opened a database without the team tables";
    } catch (const ETeamError& error) {
        EXPECT_EQ(error.Fault(), TTeamFault::NoSchema);
        EXPECT_TRUE(QString(error.what()).contains("team-db-init")) << error.what();
    }
    EXPECT_FALSE(desk.IsOpen());
    // The failed Open must not have created the schema.
    EXPECT_TRUE(Admin().Value("SELECT to_regnamespace('quaydesk') IS NULL").toBool()) << "opening made nothing";
}

TEST_F(TeamCluster, ANewerSchemaIsLeftAloneAndSaidSo)
{
    Migrate();
    // What a newer program would have done: a step further, with a change of its own.
    Admin().Exec("UPDATE quaydesk.schema_version SET version = ?", {TeamSchema::Version + 1});
    Admin().Exec("ALTER TABLE quaydesk.purchase ADD COLUMN later integer");
    const QString shape = SchemaShape(Admin());

    // Both Migrate and Open must refuse the newer schema with NewerSchema, naming the version
    // found.
    for (const bool migrating : {true, false}) {
        TTeamDatabase database(Setting());
        try {
            if (migrating)
                database.Migrate();
            else
                database.Open();
            FAIL() << "used a schema of a newer version";
        } catch (const ETeamError& error) {
            EXPECT_EQ(error.Fault(), TTeamFault::NewerSchema);
            EXPECT_TRUE(QString(error.what()).contains("version " + QString::number(TeamSchema::Version + 1))) << error.what();
            EXPECT_TRUE(QString(error.what()).contains("leaves them alone")) << error.what();
        }
    }
    // After both refusals the shape is unchanged and the extra column is still there.
    EXPECT_EQ(SchemaShape(Admin()), shape);
    EXPECT_TRUE(Admin().Value("SELECT count(*) = 1 FROM pg_attribute WHERE attname = 'later'"
                              " AND attrelid = 'quaydesk.purchase'::regclass").toBool());
}

} // namespace
