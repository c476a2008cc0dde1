#include "model/Curve.h"

#include "platform/numeric/Checked.h"

#include <cassert>

void CalculateCurve(double k, double t1, double t2)
{
    // The counter is a double, as is the T of a point; T + 1 is exact for every whole T here.
    for (double T = 1.0; T <= static_cast<double>(CurvePointCount); T += 1.0) {
        const int t = Checked::Trunc(T);
        assert(t >= 1 && t <= CurvePointCount);
        CurvePoint& point = CurvePointAt(t);

        const Extended S = Checked::Add(t1, t2);
        // Strictly greater: at T = S the formula gives exactly 0, so the curve is continuous.
        if (S > T) {
            point.U = +0.0;
            point.X = Checked::ToDouble(Checked::Divide(T, S));
        } else {
            const Extended q = Checked::Divide(T, S);
            const Extended d = Checked::Subtract(q, 1);
            const Extended m = Checked::Multiply(d, -Extended{k});
            const Extended e = Checked::Exp(m);
            point.U = Checked::ToDouble(Checked::Subtract(1, e));
            // The extended quotient rounded once, so X of point 100 is 100 / (t1 + t2) to the
            // last bit, which the chart's horizontal scale relies on. It is q itself: dividing
            // again gives the same bits but keeps more values alive across the exponential's
            // call, and as no x87 register survives a call, each costs a slow ten-byte save.
            point.X = Checked::ToDouble(q);
        }
        point.T = T;
    }
}
