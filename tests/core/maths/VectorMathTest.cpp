/*
 * Checks angle wrapping and differences, vector and matrix arithmetic, and the saving, comparing,
 * blending and drawing of an orientation, mostly by running tables of inputs against hand-worked
 * results. Where a table isn't enough, the expected value is computed a second way: trigonometry
 * written out in the test stands in for the library's rotation code. Orientation files live in
 * memory, so one helper's saved bytes feed straight into the other's load. The drawing tests share
 * the global GL implementation, so they install a recorder before the first GL call and remove it
 * at the end.
 */
#include "support/RecordingGL.h"
#include "core/maths/Angle.h"
#include "core/files/File.h"
#include "core/files/FileImplMem.h"
#include "core/maths/Matrix.h"
#include "core/maths/Orientation.h"
#include "core/maths/TransformedPoint.h"
#include "core/maths/Vec2f.h"
#include "core/maths/Vec3f.h"
#include "render/gl/GLView.h"
#include "render/gl/TovuGL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace Tovu;

namespace
{

// Non-finite inputs for the angle tables, where the expected result is a plain 0 instead of a NaN
// that would spread through later arithmetic.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();

// A tolerance of 0 demands exact equality, which suits results built from small whole numbers.
// Rotated or normalized values need a small margin for rounding.
void ExpectNear(const Vec3f& expected, const Vec3f& actual, const float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

// The bytes an orientation saves to a memory file in the given form.
std::string Saved(const Orientation& o, const bool binary)
{
    // The checks here are EXPECT and not ASSERT because ASSERT returns without a value and so
    // can't be used in a function that returns a string. The buffer is taken only after Close has
    // succeeded.
    File file(false, File::IMPL_MEM);
    EXPECT_TRUE(file.OpenWrite("orientation", 0, {.binary = binary}));
    EXPECT_TRUE(o.Save(&file));
    EXPECT_TRUE(file.Close());
    return file.GetMemImpl()->GetBuffer();
}

bool LoadFrom(const std::string& bytes, const bool binary, Orientation* o)
{
    // The buffer is filled before OpenRead so that there is something to read. The load result is
    // returned unchecked, since some callers expect failure. The name given to OpenRead matters
    // too: the failure test looks for it in the printed message.
    File file(false, File::IMPL_MEM);
    file.GetMemImpl()->SetBuffer(bytes);
    EXPECT_TRUE(file.OpenRead("orientation.txt", {.binary = binary}));
    return o->Load(&file);
}

// p under a right-handed turn about one axis, written out independently of Matrix.
Vec3f Turn(const Vec3f& p, const int axis, const float degrees)
{
    // Axis 0 is x, 1 is y and any other value is z. For example, 90 degrees about y gives c = 0
    // and s = 1, so (0, 0, 1) becomes (1, 0, 0).
    const float a = degrees * PI / 180.0f;
    const float c = std::cos(a);
    const float s = std::sin(a);
    switch (axis) {
    case 0:
        return Vec3f(p.x, c * p.y - s * p.z, s * p.y + c * p.z);
    case 1:
        return Vec3f(c * p.x + s * p.z, p.y, -s * p.x + c * p.z);
    default:
        return Vec3f(c * p.x - s * p.y, s * p.x + c * p.y, p.z);
    }
}

} // namespace

TEST(AngleTest, WrapsKeepTheSignAndEndForAnyFloat)
{
    // Whole turns are dropped and the sign stays: -450 becomes -90, not 270. 360 itself becomes 0,
    // so the range excludes both ends.
    const struct {
        float in;
        float out;
    } cases[] = {
        {360.0f, 0.0f}, {-450.0f, -90.0f}, {370.0f, 10.0f}, {720.0f, 0.0f}, {-370.0f, -10.0f},
        {-90.0f, -90.0f}, {359.0f, 359.0f}, {0.0f, 0.0f}, {NaN, 0.0f}, {INF, 0.0f}, {-INF, 0.0f},
    };
    for (const auto& c : cases) {
        Orientation o;
        o.SetXRot(c.in);
        o.SetYRot(c.in);
        o.SetZRot(c.in);
        EXPECT_FLOAT_EQ(c.out, o.GetXRot()) << c.in;
        EXPECT_FLOAT_EQ(c.out, o.GetYRot()) << c.in;
        EXPECT_FLOAT_EQ(c.out, o.GetZRot()) << c.in;
    }
    // Far beyond the range of an integer: still inside (-360, 360) with the sign kept.
    for (const float huge : {1e30f, -1e30f, 3e38f}) {
        const float w = WrapAngle(huge);
        EXPECT_GT(w, -360.0f);
        EXPECT_LT(w, 360.0f);
        // Zero is accepted first because an exact multiple of 360 has no sign worth comparing.
        EXPECT_TRUE(w == 0.0f || std::signbit(w) == std::signbit(huge)) << huge;
    }
}

TEST(AngleTest, DifferenceIsTheSignedShortTurn)
{
    // The turn runs from a to b. An exact half turn keeps its direction, 180 for 0 to 180 and -180
    // for 180 to 0, while 181 flips to -179. Inputs may lie outside one turn: 725 counts as 5, so
    // reaching -5 takes -10.
    const struct {
        float a;
        float b;
        float turn;
    } cases[] = {
        {350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f}, {0.0f, 180.0f, 180.0f},  {0.0f, 181.0f, -179.0f},
        {-720.0f, 90.0f, 90.0f}, {180.0f, 0.0f, -180.0f}, {-10.0f, 10.0f, 20.0f}, {725.0f, -5.0f, -10.0f},
        {NaN, 90.0f, 0.0f},      {90.0f, NaN, 0.0f},      {INF, 0.0f, 0.0f},      {0.0f, -INF, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.turn, AngleDifference(c.a, c.b)) << c.a << " to " << c.b;
    }
    // Only the range is checked, as floats near 1e30 lie much further apart than 360. The last two
    // values sit just beside a full turn, where rounding could push a result over the limit.
    for (const float a : {1e30f, -1e30f, -1e-7f, 359.99997f}) {
        const float d = AngleDifference(a, 0.0f);
        EXPECT_GE(d, -180.0f) << a;
        EXPECT_LE(d, 180.0f) << a;
    }
}

TEST(AngleTest, RoundToMultipleRoundsHalvesAwayFromZero)
{
    // 44 / 45 is about 0.98 and rounds to one step, 45; 22 / 45 is about 0.49 and rounds to 0. The
    // 2.5 pair shows that halves move outward on both sides of zero.
    const struct {
        float x;
        float step;
        float out;
    } cases[] = {
        {2.5f, 1.0f, 3.0f}, {-2.5f, 1.0f, -3.0f}, {1.2f, 0.5f, 1.0f}, {-1.2f, 0.5f, -1.0f}, {44.0f, 45.0f, 45.0f},
        {22.0f, 45.0f, 0.0f}, {0.0f, 1.0f, 0.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.out, RoundToMultiple(c.x, c.step)) << c.x << " by " << c.step;
    }
}

TEST(AngleTest, ConversionsAndXzAngle)
{
    EXPECT_NEAR(HALF_PI, DegToRad(90.0f), 1e-6f);
    EXPECT_NEAR(-PI, DegToRad(-180.0f), 1e-6f);
    EXPECT_NEAR(90.0f, RadToDeg(HALF_PI), 1e-4f);
    EXPECT_NEAR(PI, 4.0f * std::atan2(1.0f, 1.0f), 1e-7f);
    // From the second point to the first: 0 along +z, positive towards +x.
    EXPECT_NEAR(0.0f, GetXzAngle(0.0f, 1.0f, 0.0f, 0.0f), 1e-6f);
    EXPECT_NEAR(HALF_PI, GetXzAngle(1.0f, 0.0f, 0.0f, 0.0f), 1e-6f);
    // The second point is away from the origin here, so the difference has to be taken: 2 - 3 = -1
    // in x and 0 in z, a quarter turn towards -x.
    EXPECT_NEAR(-HALF_PI, GetXzAngle(2.0f, 5.0f, 3.0f, 5.0f), 1e-6f);
}

TEST(AngleTest, RotationOffsetMovesThePointRoundTheCentre)
{
    // The last two rows are the still cases: a turn of 0 degrees, and a point lying on the centre,
    // whose radius is 0. Both must give a zero offset.
    const struct {
        float cx, cz, x, z, degrees;
    } cases[] = {
        {0, 0, 1, 0, 90},  {0, 0, 0, 1, 90},   {0, 0, 0, -1, 90}, {2, 3, 2, 5, -45},
        {1, 1, 4, -3, 30}, {-2, 0, -5, 0, 180}, {0, 0, 1, 1, 0},   {5, 5, 5, 5, 60},
    };
    for (const auto& c : cases) {
        // Starts at a value no case expects, so an output left unwritten fails the checks below.
        float dx = 99.0f;
        float dz = 99.0f;
        EXPECT_TRUE(GetRotationOffset(c.cx, c.cz, c.x, c.z, c.degrees, &dx, &dz));
        // Where the point should land: its bearing about the centre grows by the angle.
        const float rx = c.x - c.cx;
        const float rz = c.z - c.cz;
        const float h = std::sqrt(rx * rx + rz * rz);
        // atan2 gets x first, so the bearing is 0 along +z and grows towards +x; that is why sine
        // gives x and cosine gives z below. For (1, 0) by 90 degrees the bearing goes from 90 to
        // 180, landing on (0, -1).
        const float bearing = std::atan2(rx, rz) + c.degrees * PI / 180.0f;
        // The function yields a displacement, not a position, so the starting point is subtracted.
        const float ex = c.cx + h * std::sin(bearing) - c.x;
        const float ez = c.cz + h * std::cos(bearing) - c.z;
        EXPECT_NEAR(ex, dx, 1e-4f) << c.x << "," << c.z << " by " << c.degrees;
        EXPECT_NEAR(ez, dz, 1e-4f) << c.x << "," << c.z << " by " << c.degrees;
    }
    float dx = 0.0f;
    float dz = 0.0f;
    // The same case with fixed numbers, independent of the formula above: from (1, 0) to (0, -1)
    // is an offset of (-1, -1).
    GetRotationOffset(0, 0, 1, 0, 90, &dx, &dz);
    EXPECT_NEAR(-1.0f, dx, 1e-5f);
    EXPECT_NEAR(-1.0f, dz, 1e-5f);
}

TEST(Vec3fTest, ArithmeticAndProducts)
{
    Vec3f v(1, 2, 3);
    v += Vec3f(1, 1, 1);
    v *= 2.0f;
    ExpectNear(Vec3f(4, 6, 8), v, 0);
    ExpectNear(Vec3f(-1, 2, 2), Vec3f(1, 2, 3) - Vec3f(2, 0, 1), 0);
    ExpectNear(Vec3f(3, 6, 9), 3.0f * Vec3f(1, 2, 3), 0);
    EXPECT_FLOAT_EQ(5.0f, Vec3f(3, 4, 0).Length());
    EXPECT_FLOAT_EQ(25.0f, Vec3f(3, 0, 4).SquaredLength());
    EXPECT_FLOAT_EQ(32.0f, Vec3f(1, 2, 3).DotProduct(Vec3f(4, 5, 6)));
    Vec3f cross;
    // X cross Y must be +Z, which fixes the right-handed order of the operands; swapping them
    // would negate the result.
    CrossProduct(VEC3F_X, VEC3F_Y, &cross);
    ExpectNear(VEC3F_Z, cross, 0);
    CrossProduct(Vec3f(1, 2, 3), Vec3f(4, 5, 6), &cross);
    ExpectNear(Vec3f(-3, 6, -3), cross, 0);
}

TEST(Vec3fTest, NormalizeReportsOnlyTheMemberOnAZeroVector)
{
    Vec3f v(0, 3, 4);
    EXPECT_TRUE(v.Normalize());
    ExpectNear(Vec3f(0, 0.6f, 0.8f), v, 1e-6f);

    Vec3f zero;
    // Reading the captured output also ends the capture, so it has to be started again for the
    // silent calls further down.
    testing::internal::CaptureStdout();
    EXPECT_FALSE(zero.Normalize());
    EXPECT_EQ("Normalize: can't normalize zero length vector!\n", testing::internal::GetCapturedStdout());
    ExpectNear(VEC3F_ZERO, zero, 0);

    testing::internal::CaptureStdout();
    Normalize(&zero);
    // The three corners below lie on one line, so their cross product is zero. Starting from 7
    // shows that the normal is really overwritten with zero.
    Vec3f normal(7, 7, 7);
    GetTriangleNormal(Vec3f(0, 0, 0), Vec3f(1, 1, 1), Vec3f(2, 2, 2), &normal);
    EXPECT_EQ("", testing::internal::GetCapturedStdout());
    ExpectNear(VEC3F_ZERO, normal, 0);

    // Corner order decides the side: the edges from the first corner are +z and +x, and z cross x
    // is +y.
    GetTriangleNormal(Vec3f(0, 0, 0), Vec3f(0, 0, 1), Vec3f(1, 0, 0), &normal);
    ExpectNear(VEC3F_Y, normal, 1e-6f);

    Vec2f flat(3, 4);
    EXPECT_TRUE(flat.Normalize());
    EXPECT_FLOAT_EQ(0.6f, flat.x);
    Vec2f none;
    EXPECT_FALSE(none.Normalize());
    EXPECT_FLOAT_EQ(0.0f, DotProduct(VEC2F_X, VEC2F_Y));
}

TEST(Vec3fTest, EqualityUsesTheTolerance)
{
    EXPECT_TRUE(Vec3f(1, 2, 3) == Vec3f(1.00004f, 1.99996f, 3.00004f));
    EXPECT_FALSE(Vec3f(1, 2, 3) == Vec3f(1.0001f, 2, 3));
    EXPECT_TRUE(Vec3f(1, 2, 3) != Vec3f(1, 2, 2.9999f));
}

TEST(MatrixTest, ConstructionAndBasicMatrices)
{
    // A default matrix is all zeros, not identity, so a test that builds on one has to call
    // SetIdentity first.
    const Matrix zero;
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(0.0f, zero[i]);
    }
    Matrix m;
    // Fills the whole matrix, diagonal included, although it started as zeros. The offset sits in
    // elements 12 to 14, the column-major layout of OpenGL; element 3 would be non-zero if the
    // layout were transposed.
    m.SetTranslate(1, 2, 3);
    EXPECT_EQ(1.0f, m[0]);
    EXPECT_EQ(1.0f, m[15]);
    EXPECT_EQ(1.0f, m[12]);
    EXPECT_EQ(2.0f, m[13]);
    EXPECT_EQ(3.0f, m[14]);
    EXPECT_EQ(0.0f, m[3]);
}

TEST(MatrixTest, TransformsPointsInOrder)
{
    Matrix t;
    t.SetTranslate(1, 0, 0);
    Matrix rx;
    rx.SetRotateX(HALF_PI);
    Matrix ry;
    ry.SetRotateY(HALF_PI);
    Matrix rz;
    rz.SetRotateZ(HALF_PI);
    Matrix id;
    id.SetIdentity();
    // The left factor of MultiplyMatrices acts first. With (t, ry) the origin moves to (1, 0, 0)
    // and then turns to (0, 0, -1); with (ry, t) it stays put under the turn and then moves to (1,
    // 0, 0).
    const struct {
        const char* name;
        Matrix m;
        Vec3f in;
        Vec3f out;
    } cases[] = {
        {"identity", id, Vec3f(1, 2, 3), Vec3f(1, 2, 3)},
        {"translate", t, Vec3f(1, 2, 3), Vec3f(2, 2, 3)},
        {"x turns y to z", rx, Vec3f(0, 1, 0), Vec3f(0, 0, 1)},
        {"y turns z to x", ry, Vec3f(0, 0, 1), Vec3f(1, 0, 0)},
        {"z turns x to y", rz, Vec3f(1, 0, 0), Vec3f(0, 1, 0)},
        {"translate then rotate", MultiplyMatrices(t, ry), Vec3f(0, 0, 0), Vec3f(0, 0, -1)},
        {"rotate then translate", MultiplyMatrices(ry, t), Vec3f(0, 0, 0), Vec3f(1, 0, 0)},
        {"rotate then translate a point", MultiplyMatrices(rz, t), Vec3f(1, 0, 0), Vec3f(1, 1, 0)},
    };
    for (const auto& c : cases) {
        // Failures inside ExpectNear are reported at the helper's own lines, so the trace is what
        // tells which case failed.
        SCOPED_TRACE(c.name);
        ExpectNear(c.out, TransformPoint(c.in, c.m), 1e-6f);
    }
    // Transform leaves the source point untouched and keeps the result separately, so both can be
    // read afterwards.
    TransformedPoint p;
    p.SetPoint(Vec3f(0, 0, 0));
    p.Transform(MultiplyMatrices(t, ry));
    ExpectNear(Vec3f(0, 0, 0), p.GetPoint(), 0);
    ExpectNear(Vec3f(0, 0, -1), p.GetTransformed(), 1e-6f);
}

TEST(OrientationTest, ComparesWithTheTolerance)
{
    const Orientation base(1, 2, 3, 10, 20, 30);
    // One field is shifted at a time, so a comparison that skipped any of the six would be caught.
    // The limit lies between 0.00004 and 0.0001.
    for (int i = 0; i < 6; ++i) {
        float close[6] = {1, 2, 3, 10, 20, 30};
        float far[6] = {1, 2, 3, 10, 20, 30};
        close[i] += 0.00004f;
        far[i] += 0.0001f;
        EXPECT_TRUE(base == Orientation(close[0], close[1], close[2], close[3], close[4], close[5])) << i;
        EXPECT_TRUE(base != Orientation(far[0], far[1], far[2], far[3], far[4], far[5])) << i;
    }
}

TEST(OrientationTest, OperatorsDoNotWrapAndInterpolateDoes)
{
    // Sums may leave the (-360, 360) range: 300 + 300 stays 600, unlike a value passed through the
    // rotation setters.
    Orientation a(0, 0, 0, 0, 300, 0);
    a += Orientation(1, 2, 3, 0, 300, 0);
    EXPECT_FLOAT_EQ(600.0f, a.GetYRot());
    EXPECT_FLOAT_EQ(2.0f, a.GetY());
    a -= Orientation(1, 0, 0, 0, 100, 0);
    EXPECT_FLOAT_EQ(500.0f, a.GetYRot());
    EXPECT_FLOAT_EQ(-400.0f, (Orientation(0, 0, 0, 0, -100, 0) - Orientation(0, 0, 0, 0, 300, 0)).GetYRot());

    const Orientation from(0, 0, 0, 0, 350, 0);
    const Orientation to(10, 20, -30, 90, 10, 100);
    EXPECT_TRUE(Interpolate(from, to, 0.0f) == from);
    EXPECT_TRUE(Interpolate(from, to, 1.0f) == to);
    // No shortest turn: 350 to 10 passes through 180.
    EXPECT_FLOAT_EQ(180.0f, Interpolate(from, to, 0.5f).GetYRot());
    // The factor isn't clamped to 1. For the y rotation, 350 + 2 * (10 - 350) = -330.
    const Orientation beyond = Interpolate(from, to, 2.0f);
    EXPECT_TRUE(beyond == Orientation(20, 40, -60, 180, -330, 200));

    Orientation v;
    v.SetVertex(Vec3f(4, 5, 6));
    ExpectNear(Vec3f(4, 5, 6), v.GetVertex(), 0);
}

// ApplyToMatrix must give what the renderer makes of the calls of DrawOrientation: replaying the
// recorded translate and rotations on a point (the last call acts first) lands where the matrix
// puts it.
TEST(OrientationTest, ApplyToMatrixMatchesTheRecordedDraw)
{
    const Tovu::RCPtr<TovuTest::RecordingGL> gl = TovuTest::RecordingGL::Install();
    const Orientation cases[] = {
        Orientation(1, 0, 0, 0, 90, 0),
        Orientation(0, 0, 0, 30, 0, 0),
        Orientation(-3, 2, 5, 10, -45, 120),
        Orientation(0.5f, -7, 2, 270, 15, -30),
    };
    const Vec3f points[] = {Vec3f(0, 0, 0), Vec3f(1, 2, 3), Vec3f(-4, 0.5f, 2)};
    for (const Orientation& o : cases) {
        // Drops the calls of the previous case, so that index 0 is this case's Translate.
        gl->Clear();
        DrawOrientation(o);
        // An ASSERT, because the loop below indexes the calls by position. The extra parentheses
        // keep the commas in the braces from splitting the macro's arguments.
        ASSERT_EQ((std::vector<std::string>{"Translate", "RotateX", "RotateY", "RotateZ"}), gl->Names());
        const auto& calls = gl->Calls();
        Matrix m;
        // Needed because a default matrix is all zeros, which would wipe out whatever is
        // multiplied into it.
        m.SetIdentity();
        o.ApplyToMatrix(&m);
        for (const Vec3f& p : points) {
            Vec3f replayed = p;
            // Runs backwards, z then y then x, as the last recorded call acts on the point first.
            // Call 0 is the translation, hence the 1 + axis, and it is added after the turns.
            for (int axis = 2; axis >= 0; --axis) {
                replayed = Turn(replayed, axis, calls[1 + axis].args[0]);
            }
            replayed += Vec3f(calls[0].args[0], calls[0].args[1], calls[0].args[2]);
            ExpectNear(replayed, TransformPoint(p, m), 1e-4f);
        }
    }
    // Detaches the recorder from the global GL slot so that it doesn't outlive this test there.
    Tovu::TovuGL::SetImpl(nullptr);
}

TEST(MatrixTest, ReadModelViewAsksForTheModelView)
{
    const Tovu::RCPtr<TovuTest::RecordingGL> gl = TovuTest::RecordingGL::Install();
    const Matrix m = ReadModelView();
    ASSERT_EQ(1, gl->Count("GetMatrix"));
    EXPECT_EQ(0.0f, gl->Named("GetMatrix")[0].args[0]);
    // A default matrix holds zeros, so ones on the diagonal show that the result was filled from
    // the GL call.
    EXPECT_EQ(1.0f, m[0]);
    EXPECT_EQ(1.0f, m[15]);
    Tovu::TovuGL::SetImpl(nullptr);
}

TEST(OrientationTest, SavesAndLoadsInBothForms)
{
    const Orientation o(1.5f, -2.25f, 3, 45, -90, 359);
    // The text form has one value per line with six decimals, under a comment line for each group
    // of three.
    EXPECT_EQ("// Translation x, y, z\n1.500000\n-2.250000\n3.000000\n"
              "// Rotation x, y, z\n45.000000\n-90.000000\n359.000000\n",
              Saved(o, false));
    // The binary form is just the six floats at 4 bytes each, without comments or separators.
    EXPECT_EQ(24u, Saved(o, true).size());
    for (const bool binary : {false, true}) {
        Orientation back;
        EXPECT_TRUE(LoadFrom(Saved(o, binary), binary, &back));
        EXPECT_TRUE(back == o) << binary;
    }
    // Load stores angles as they are read, without wrapping.
    Orientation unwrapped;
    // This text has no comment lines, so loading must not depend on them.
    EXPECT_TRUE(LoadFrom("0\n0\n0\n720\n-450\n10\n", false, &unwrapped));
    EXPECT_FLOAT_EQ(720.0f, unwrapped.GetXRot());
    EXPECT_FLOAT_EQ(-450.0f, unwrapped.GetYRot());
}

TEST(OrientationTest, LoadReportsTheFirstMissingValue)
{
    // Listed in the order in which Load reads the values, so the number of values given is also
    // the index of the expected message. With two given, X and Y are read and the complaint is
    // about Z.
    const char* const messages[] = {
        "Expected orientation X.", "Expected orientation Y.", "Expected orientation Z.",
        "Expected orientation X rotation.", "Expected orientation Y rotation.", "Expected orientation Z rotation.",
    };
    const float values[] = {1, 2, 3, 4, 5, 6};
    for (int given = 0; given < 6; ++given) {
        std::string text = "// Translation x, y, z\n";
        for (int i = 0; i < given; ++i) {
            text += std::to_string(int(values[i])) + "\n";
        }
        // 9 is not among the values in the text, so a field still holding 9 was not reached by
        // Load.
        Orientation o(9, 9, 9, 9, 9, 9);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(LoadFrom(text, false, &o));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_NE(std::string::npos, out.find(std::string(messages[given]) + "\n")) << out;
        EXPECT_NE(std::string::npos, out.find("orientation.txt, Line ")) << out;
        // What was read before the failure stays stored.
        const float now[] = {o.GetX(), o.GetY(), o.GetZ(), o.GetXRot(), o.GetYRot(), o.GetZRot()};
        for (int i = 0; i < 6; ++i) {
            EXPECT_FLOAT_EQ(i < given ? values[i] : 9.0f, now[i]) << given << " " << i;
        }
    }
}
