#pragma once

// The rate rows the postal item dialog's tests price from (on a RateFixture):
//   group 1 "จดหมาย", letters by weight: bands 20 (3.00 + 2.00), 100 (5.00 + 2.00),
//     250 (1,250.00 + 15.00); services 1 plain, 2 registered (add-on 0.00 + 1.00, registration
//     row 30: 18.00 + 2.00), 3 add-on without registration (10.00 + 1.50), 4 registered with a
//     missing registration row
//   group 4 "ธนาณัติ", money orders by amount: band 5000 (50.00 + 10.00); service 20
//   group 5 "บริการเสริม", no bands: service 30 (the registration row)
//   group 6 "ด่วนพิเศษ", band 1000 (40.00 + 5.00): services 25 (companion letter), 26
//     (companion money order), 27 (no companion)
//   group 8 "พัสดุด่วน", band 5000 (60.00 + 5.00): service 28 (companion letter)
//   groups 2, 3 and 7 with a service each (never offered); group 9 with a band and no service.

class RateFixture;

void AddPostalRates(RateFixture& f);
